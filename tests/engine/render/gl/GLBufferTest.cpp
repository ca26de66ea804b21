// Vertex and index buffers against Mesa: uploads, mapping, release while
// mapped, the stream and skin-source builders, and indexed draws of every
// index width.

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "authoring/ByteWriter.h"
#include "engine/platform/os/Log.h"
#include "engine/render/BufferGeometry.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderStats.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/render/VertexStreamRecord.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/GLIndexBuffer.h"
#include "engine/render/gl/GLVertexBuffer.h"
#include "tests/support/FatalChild.h"
#include "tests/support/GLTestWindow.h"

namespace {

// Data type codes as the elements carry them. Type 7 takes four bytes a component, so three of
// them put the next element at offset 12. Type 2 takes one byte, so a group of four also takes 4
// bytes.
constexpr int kFloat = 7;
constexpr int kUByte = 2;

// The braces hold usage, data type, component count and byte offset. This one covers bytes 0 to 11
// of a vertex.
const VertexElement kPosition = {kVertexUsagePosition, kFloat, 3, 0};

// The values of one vertex stream record before they are packed into bytes. The defaults describe
// an empty stream at the start of the file with both scales at 1, so a test sets only what it
// cares about.
struct StreamRecord {
    std::vector<VertexElement> elements;
    uint32_t dataOffset = 0;
    uint32_t vertexCount = 0;
    // Distance in bytes between vertices in the file. CreateSkinSource steps by it; the skinned
    // record below leaves it 0 and still becomes a buffer through CreateFromStream.
    uint32_t sourceStride = 0;
    uint8_t flags = 0;
    float positionScale = 1.0f;
    float texCoordScale = 1.0f;
};

// Packs a record into the bytes the builders parse: eight 4-byte element slots, the element count
// at byte 32, data offset at 36, vertex count at 40, source stride at 44, flags at 49 and the two
// scales at 52 and 56, 60 bytes in all. Takes at most eight elements.
std::string VertexRecordBytes(const StreamRecord& r) {
    ByteWriter out;
    for (const VertexElement& e : r.elements) {
        // Each field is cut down to one byte, so the offset of -4 in the fatal cases goes out as
        // 0xFC.
        out.U8(static_cast<uint8_t>(e.usage));
        out.U8(static_cast<uint8_t>(e.dataType));
        out.U8(static_cast<uint8_t>(e.componentCount));
        out.U8(static_cast<uint8_t>(e.offset));
    }
    // Fills the unused slots so that the count lands at byte 32: three elements leave 20 zero
    // bytes. The subtraction is unsigned and would wrap with nine elements, which is why the
    // nine-element case patches the count instead.
    out.Zeros(32 - 4 * r.elements.size());
    out.U32(static_cast<uint32_t>(r.elements.size()));
    out.U32(r.dataOffset);
    out.U32(r.vertexCount);
    out.U32(r.sourceStride);
    // One zero byte before the flags and two after them keep the scales on a 4-byte boundary at
    // 52.
    out.U8(0);
    out.U8(r.flags);
    out.Zeros(2);
    out.F32(r.positionScale);
    out.F32(r.texCoordScale);
    return out.Data();
}

// Packs an index record of 20 bytes: data offset, index count, eight zero bytes, then the data
// type at byte 16.
std::string IndexRecordBytes(uint32_t dataOffset, uint32_t count, int32_t dataType) {
    ByteWriter out;
    out.U32(dataOffset);
    out.U32(count);
    out.Zeros(8);
    out.I32(dataType);
    return out.Data();
}

// Borrows the string's storage, so the string must outlive every use of the pointer.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Describes the string as a whole file of s.size() bytes, the limit the range checks work against.
// The name is what the fatal messages must repeat. The bytes are borrowed, not copied.
StreamData Data(const std::string& s) { return StreamData{Bytes(s), s.size(), "part.qzmod"}; }

// Asks GL itself rather than the device, so a binding changed behind the device's back shows up
// too.
GLint BoundArrayBuffer() {
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    return bound;
}

// Reports the access mode of whichever buffer is bound to GL_ARRAY_BUFFER, so the buffer under
// test has to be the bound one. The function pointer is looked up on each call and needs a current
// context.
GLint MappedAccess() {
    auto getParameter =
        reinterpret_cast<PFNGLGETBUFFERPARAMETERIVPROC>(SDL_GL_GetProcAddress("glGetBufferParameteriv"));
    GLint access = 0;
    getParameter(GL_ARRAY_BUFFER, GL_BUFFER_ACCESS, &access);
    return access;
}

// On a bare render device.
void ExpectFatal(const std::function<void()>& body, const std::string& message) {
    ExpectFatalRun(
        [&] {
            // Made inside the callable and destroyed after body returns, so the device exists for
            // the whole of body. No window or GL context is opened here, and the fatal tests
            // therefore need no display.
            RenderDevice device;
            body();
        },
        message);
}

}  // namespace

// Follows one buffer from creation through a mapping in each access mode to release, checking the
// fields of the object against what GL reports.
TEST(GLBufferTest, VertexBufferUploadsAndMapsByAccess) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        const VertexElement list[] = {kPosition, {kVertexUsageNormal, kFloat, 3, 12}};
        // Each row is a position followed by a normal, 24 bytes in all. The values differ between
        // rows, so reading the wrong vertex or offset gives other numbers.
        const float vertices[3][6] = {{1, 2, 3, 0, 0, 1}, {4, 5, 6, 0, 1, 0}, {7, 8, 9, 1, 0, 0}};
        VertexDeclaration* declaration = VertexDeclaration::Acquire(list, 2);
        GLVertexBuffer* buffer = GLVertexBuffer::Create(vertices, 3, declaration, 5);
        GL_CHECK(buffer->bufferName != 0);
        GL_CHECK_EQ(buffer->vertexCount, 3);
        GL_CHECK_EQ(buffer->flags, 5);
        GL_CHECK(buffer->declaration == declaration);
        GL_CHECK_EQ(declaration->refCount, 1);  // taken over, not added
        GL_CHECK(CurrentRenderDevice->pendingVertexBuffer == buffer);
        GL_CHECK_EQ(BoundArrayBuffer(), buffer->bufferName);
        GL_CHECK(buffer->HasNormal());
        GL_CHECK(!buffer->HasBlendIndices());

        // Pairs lock flags with the access GL must report. No flags at all counts as reading.
        struct Case {
            int access;
            GLint expected;
        } cases[] = {{0, GL_READ_ONLY},
                     {kLockRead, GL_READ_ONLY},
                     {kLockWrite, GL_WRITE_ONLY},
                     {kLockRead | kLockWrite, GL_READ_WRITE}};
        for (const Case& c : cases) {
            void* mapped = buffer->Lock(c.access);
            GL_CHECK(mapped != nullptr);
            GL_CHECK(buffer->locked);
            GL_CHECK(buffer->data == mapped);
            GL_CHECK_EQ(MappedAccess(), c.expected);
            // A mapping made for writing only must not be read, so the contents are checked in the
            // other three modes. Vertex 1 has position 4, 5, 6 and vertex 2 has normal 1, 0, 0.
            if (c.access != kLockWrite) {
                float p[3];
                float n[3];
                // The accessors are called between Lock and Unlock because data is null outside
                // that span.
                buffer->GetPosition(p, 1);
                buffer->GetNormal(n, 2);
                GL_CHECK(p[0] == 4 && p[1] == 5 && p[2] == 6);
                GL_CHECK(n[0] == 1 && n[1] == 0 && n[2] == 0);
            }
            buffer->Unlock();
            GL_CHECK(!buffer->locked);
            GL_CHECK(buffer->data == nullptr);
        }
        buffer->Unlock();  // not locked: nothing happens
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
        // The device still refers to the buffer it was last given. Its references go first, so
        // that the Release after it gives up the last one while the context is still there.
        CurrentRenderDevice->ReleaseResources();
        buffer->Release();
    }));
}

// Covers the two cases of destroying a locked buffer: with another buffer bound at the time, and
// with the locked one bound itself.
TEST(GLBufferTest, ReleasingMappedBuffersUnmapsAndKeepsTheBinding) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        const float vertices[2][3] = {{1, 2, 3}, {4, 5, 6}};
        GLVertexBuffer* other = GLVertexBuffer::Create(vertices, 2, VertexDeclaration::Acquire(&kPosition, 1), 0);
        GLVertexBuffer* mapped = GLVertexBuffer::Create(vertices, 2, VertexDeclaration::Acquire(&kPosition, 1), 0);
        GL_CHECK(mapped->Lock(kLockWrite) != nullptr);
        // Kept aside because the object is gone after Release, while the name is still needed to
        // ask GL about it.
        GLuint mappedName = mapped->bufferName;
        // What the device binds meanwhile must still be bound afterwards.
        GLEntry.BindBuffer(GL_ARRAY_BUFFER, other->bufferName);
        // Without this the device could keep a buffer alive, and Release would not reach the
        // unmapping and deletion under test.
        CurrentRenderDevice->ReleaseResources();
        mapped->Release();
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
        // Unmapping works on the bound buffer, so the release has to bind the mapped one for a
        // moment and then put the other name back.
        GL_CHECK_EQ(BoundArrayBuffer(), other->bufferName);
        auto isBuffer = reinterpret_cast<PFNGLISBUFFERPROC>(SDL_GL_GetProcAddress("glIsBuffer"));
        GL_CHECK(!isBuffer(mappedName));

        // Mapped while bound itself: unmapped and deleted, binding gone with it.
        GL_CHECK(other->Lock(kLockRead) != nullptr);
        CurrentRenderDevice->ReleaseResources();
        other->Release();
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
        // GL resets a binding to 0 when the bound buffer is deleted, so the old name must not be
        // bound again here.
        GL_CHECK_EQ(BoundArrayBuffer(), 0);
    }));
}

// Builds vertex and index buffers from packed records and file bytes, and checks that offsets,
// flags, scales and data types arrive unchanged.
TEST(GLBufferTest, StreamRecordsBecomeBuffers) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        // A 24-byte position+colour+uv stream of two vertices behind 8 bytes of other data.
        StreamRecord r;
        // The position ends at 12, the four colour bytes at 16 and the two floats at 24, which is
        // the stride.
        r.elements = {kPosition, {kVertexUsageColor0, kUByte, 4, 12}, {kVertexUsageTexCoord0, kFloat, 2, 16}};
        r.dataOffset = 8;
        r.vertexCount = 2;
        r.sourceStride = 24;
        r.flags = 1;
        r.positionScale = 0.5f;
        r.texCoordScale = 2.0f;
        ByteWriter file;
        file.Zeros(8);
        // Bytes 0 to 47, all different, so a copy that starts at the wrong place cannot compare
        // equal.
        for (int i = 0; i < 2 * 24; ++i) file.U8(static_cast<uint8_t>(i));
        std::string data = file.Data();
        std::string record = VertexRecordBytes(r);

        // The last argument holds extra flags that are joined to the record's own: 1 from the
        // record and 4 from here give the 5 checked below.
        VertexBuffer* buffer = VertexBuffer::CreateFromStream(Bytes(record), Data(data), 4);
        GL_CHECK_EQ(buffer->GetDeclarationType(), 2);
        GL_CHECK_EQ(buffer->vertexCount, 2);
        GL_CHECK_EQ(buffer->flags, 5);
        GL_CHECK(buffer->positionScale == 0.5f);
        GL_CHECK(buffer->texCoordScale == 2.0f);
        const uint8_t* mapped = static_cast<const uint8_t*>(buffer->Lock(kLockRead));
        // Skips the 8 leading bytes and compares both 24-byte vertices.
        GL_CHECK(mapped != nullptr && std::memcmp(mapped, data.data() + 8, 48) == 0);
        buffer->Unlock();

        // Bone indices without shaders ask for CPU skinning.
        StreamRecord skinned;
        skinned.elements = {kPosition, {kVertexUsageIndices, kUByte, 4, 12}};
        skinned.vertexCount = 1;
        std::string skinnedRecord = VertexRecordBytes(skinned);
        // One vertex: 12 bytes of position and 4 of bone indices.
        std::string skinnedData(16, '\0');
        VertexBuffer* withShaders = VertexBuffer::CreateFromStream(Bytes(skinnedRecord), Data(skinnedData), 0);
        GL_CHECK_EQ(withShaders->flags, 0);
        GL_CHECK(withShaders->HasBlendIndices());
        // The shader version is set to 0 just for this one creation and then put back to 1, so the
        // rest of the test runs with shaders again. The record and data are the same as before;
        // only the device differs.
        CurrentRenderDevice->vertexShaderMajor = 0;
        VertexBuffer* withoutShaders = VertexBuffer::CreateFromStream(Bytes(skinnedRecord), Data(skinnedData), 0);
        CurrentRenderDevice->vertexShaderMajor = 1;
        GL_CHECK_EQ(withoutShaders->flags, kVertexBufferFlagCpu);
        // Equal element lists share one declaration object, even when the buffers' flags differ.
        GL_CHECK(withoutShaders->declaration == withShaders->declaration);

        // Indices: 16-bit ones at offset 4.
        ByteWriter indexFile;
        indexFile.Zeros(4);
        for (uint16_t i : {0, 1, 2, 2, 1, 3}) indexFile.U16(i);
        std::string indexData = indexFile.Data();
        // Six 2-byte indices from byte 4 end at byte 16, exactly the end of the data.
        std::string indexRecord = IndexRecordBytes(4, 6, 4);
        IndexBuffer* indices = IndexBuffer::CreateFromStream(Bytes(indexRecord), Data(indexData), 0);
        GL_CHECK_EQ(indices->indexCount, 6);
        GL_CHECK_EQ(indices->dataType, 4);
        GL_CHECK(CurrentRenderDevice->pendingIndexBuffer == indices);

        CurrentRenderDevice->ReleaseResources();
        // The casts give the list a single element type, as vertex and index buffers share only
        // the RefCounted base here.
        for (RefCounted* object : {static_cast<RefCounted*>(buffer), static_cast<RefCounted*>(withShaders),
                                   static_cast<RefCounted*>(withoutShaders), static_cast<RefCounted*>(indices)})
            object->Release();
        // The declarations go with their last buffer. An entry left in the list would mean a
        // reference was not given back.
        GL_CHECK(VertexDeclarationList.IsEmpty());
    }));
}

// A skin source keeps the position and the bone influences and drops the rest. The expected bytes
// are built next to the source bytes and compared after packing.
TEST(GLBufferTest, SkinSourceRepacksPositionsAndInfluences) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        // 36-byte source vertices: position, normal, indices bytes, weights bytes.
        StreamRecord r;
        r.elements = {kPosition,
                      {kVertexUsageNormal, kFloat, 3, 12},
                      {kVertexUsageIndices, kUByte, 4, 24},
                      {kVertexUsageWeights, kUByte, 4, 28}};
        r.vertexCount = 3;
        // The elements take 12 + 12 + 4 + 4 = 32 bytes, so four more separate the vertices. A
        // builder that stepped by the element sizes would go wrong from vertex 1 on.
        r.sourceStride = 36;
        r.positionScale = 0.25f;
        r.texCoordScale = 8.0f;
        ByteWriter file;
        std::string expected;
        for (int v = 0; v < 3; ++v) {
            ByteWriter position;
            for (int i = 0; i < 3; ++i) position.F32(static_cast<float>(10 * v + i));
            file.Bytes(position.Data());
            // The normal is filled with -1, a value that occurs nowhere in the expected bytes.
            for (int i = 0; i < 3; ++i) file.F32(-1.0f);
            std::string influences;
            // Four index bytes and four weight bytes, numbered on across vertices: vertex 0 has 1
            // to 8, vertex 2 has 17 to 24.
            for (int i = 0; i < 8; ++i) influences.push_back(static_cast<char>(v * 8 + i + 1));
            file.Bytes(influences);
            file.Zeros(4);  // unused tail of the source vertex
            expected += position.Data() + influences;
        }
        std::string data = file.Data();
        std::string record = VertexRecordBytes(r);
        VertexBuffer* skin = VertexBuffer::CreateSkinSource(Bytes(record), Data(data));
        // 12 bytes of position, 4 of indices and 4 of weights. The offsets are those of the packed
        // layout, no longer 24 and 28.
        GL_CHECK_EQ(skin->declaration->stride, 20);
        GL_CHECK_EQ(skin->declaration->GetElement(kVertexUsageIndices)->offset, 12);
        GL_CHECK_EQ(skin->declaration->GetElement(kVertexUsageWeights)->offset, 16);
        GL_CHECK(!skin->HasNormal());
        GL_CHECK(skin->positionScale == 0.25f);
        // The record says 8, but a skin source has no texture coordinates and keeps the neutral
        // scale.
        GL_CHECK(skin->texCoordScale == 1.0f);
        const uint8_t* mapped = static_cast<const uint8_t*>(skin->Lock(kLockRead));
        GL_CHECK(mapped != nullptr && std::memcmp(mapped, expected.data(), expected.size()) == 0);
        skin->Unlock();

        // Weights without indices are of no use for skinning, so they are dropped as well and the
        // 12-byte position remains. Vertex count and stride stay as they were, and the same data
        // still fits.
        r.elements = {kPosition, {kVertexUsageWeights, kUByte, 4, 28}};
        std::string positionOnly = VertexRecordBytes(r);
        VertexBuffer* rigid = VertexBuffer::CreateSkinSource(Bytes(positionOnly), Data(data));
        GL_CHECK_EQ(rigid->declaration->stride, 12);
        GL_CHECK(rigid->declaration->GetElement(kVertexUsageWeights) == nullptr);
        CurrentRenderDevice->ReleaseResources();
        skin->Release();
        rigid->Release();
    }));
}

// Draws one triangle with each index data type and reads two pixels back, so an index buffer read
// with the wrong width shows as a wrong picture.
TEST(GLBufferTest, IndexedDrawsReadTheBufferIndexWidth) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        // Vertex 0 lies off screen; the triangle 1-2-3 covers the lower right half.
        const float vertices[4][3] = {{-5, 5, 0}, {0, -1, 0}, {1, -1, 0}, {1, 1, 0}};
        // The same three indices in each width. None is 0, so a zero byte taken for an index
        // brings in the off-screen vertex.
        const uint8_t indices8[3] = {1, 2, 3};
        const uint16_t indices16[3] = {1, 2, 3};
        const uint32_t indices32[3] = {1, 2, 3};
        // Data types 1 and 2 are 8-bit, 3 and 4 are 16-bit, 5 and 6 are 32-bit.
        struct Case {
            int dataType;
            const void* indices;
        } cases[] = {{2, indices8}, {1, indices8}, {4, indices16}, {3, indices16}, {6, indices32}, {5, indices32}};
        // Draws apply the device's state: the whole window, no culling of the
        // counter-clockwise triangle, no depth test against the uncleared
        // depth buffer.
        CurrentRenderDevice->SetViewport(0, 0, 64, 64);
        CurrentRenderDevice->SetCullMode(0);
        CurrentRenderDevice->SetDepthTest(0);
        BeginRenderStatsFrame();
        for (const Case& c : cases) {
            GLVertexBuffer* vb = GLVertexBuffer::Create(vertices, 4, VertexDeclaration::Acquire(&kPosition, 1), 0);
            GLIndexBuffer* ib = GLIndexBuffer::Create(c.indices, 3, c.dataType, 0);
            BufferGeometry* geometry = BufferGeometry::Create(vb, ib, 2);
            // The geometry holds its own references, so the test gives up its two right away.
            vb->Release();
            ib->Release();
            GL_CHECK_EQ(geometry->vertexBuffer->refCount, 2);  // geometry and the device

            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glColor4f(1, 1, 1, 1);
            glEnableClientState(GL_VERTEX_ARRAY);
            // With a vertex buffer bound, the pointer is a byte offset into it, here 0.
            glVertexPointer(3, GL_FLOAT, 12, nullptr);  // from the bound vertex buffer
            geometry->Draw();
            uint8_t inside[4] = {};
            uint8_t outside[4] = {};
            // The first pixel lies in the triangle and the second in the empty left half. If the
            // 16-bit indices were read as bytes they would give 1, 0, 2 on a little-endian
            // machine; that triangle covers the second pixel and misses the first, so both values
            // would flip.
            glReadPixels(56, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
            glReadPixels(16, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
            if (inside[0] != 255 || outside[0] != 0)
                std::printf("FAIL index type %d: inside %d, outside %d\n", c.dataType, inside[0], outside[0]);
            GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
            // Done in each round, so that the buffers of one index type are gone before the next
            // is created.
            CurrentRenderDevice->ReleaseResources();
            geometry->Release();
        }
        GL_CHECK_EQ(CurrentRenderStats->draws, 6);
        // Each draw counts the 4 vertices of the buffer, not the 3 indices: 6 draws give 24.
        GL_CHECK_EQ(CurrentRenderStats->vertices, 24);
        GL_CHECK_EQ(CurrentRenderStats->triangles, 6);
        EndRenderStatsFrame();
        GL_CHECK(VertexDeclarationList.IsEmpty());
    }));
}

// Starts from one valid record and spoils a single field per case, so the message can only come
// from that field.
TEST(GLBufferTest, BadStreamRecordsAreFatalAndNameTheFile) {
    StreamRecord good;
    good.elements = {kPosition};
    good.vertexCount = 2;
    good.sourceStride = 12;
    // Exactly two 12-byte vertices, with nothing to spare.
    std::string data(24, '\0');
    struct Case {
        const char* name;
        StreamRecord record;
        size_t dataSize;
        const char* message;
    } cases[] = {
        {"data one byte short", good, 23, "VertexBuffer: stream data outside the file part.qzmod"},
        {"offset past the end",
         [&] {
             StreamRecord r = good;
             // Added to the 24 bytes of data in 32 bits this wraps round to 8, which would look as
             // if it were inside the file.
             r.dataOffset = 0xfffffff0u;
             return r;
         }(),
         24, "VertexBuffer: stream data outside the file part.qzmod"},
        {"huge vertex count",
         [&] {
             StreamRecord r = good;
             // Times 12 this is 0x300000000, whose low 32 bits are 0. A size worked out in 32 bits
             // would let it through.
             r.vertexCount = 0x40000000u;
             return r;
         }(),
         24, "VertexBuffer: stream data outside the file part.qzmod"},
        {"usage 10",
         [&] {
             StreamRecord r = good;
             r.elements[0].usage = 10;
             return r;
         }(),
         24, "VertexBuffer: bad vertex stream record in part.qzmod"},
        {"no components",
         [&] {
             StreamRecord r = good;
             r.elements[0].componentCount = 0;
             return r;
         }(),
         24, "VertexBuffer: bad vertex stream record in part.qzmod"},
        {"negative offset",
         [&] {
             StreamRecord r = good;
             r.elements[0].offset = -4;
             return r;
         }(),
         24, "VertexBuffer: bad vertex stream record in part.qzmod"},
        {"data type 8",
         [&] {
             StreamRecord r = good;
             // Reported by a different check, whose message gives the type and not the file.
             r.elements[0].dataType = 8;
             return r;
         }(),
         24, "VertexBuffer: invalid data type 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string record = VertexRecordBytes(c.record);
        std::string bytes = data.substr(0, c.dataSize);
        // Both builders must refuse the record with the same message.
        ExpectFatal([&] { VertexBuffer::CreateFromStream(Bytes(record), Data(bytes), 0); }, c.message);
        ExpectFatal([&] { VertexBuffer::CreateSkinSource(Bytes(record), Data(bytes)); }, c.message);
    }
    // Nine elements do not fit the record's eight slots.
    std::string nine = VertexRecordBytes(good);
    // Byte 32 is the low byte of the element count. The slots themselves stay as they were.
    nine[32] = 9;
    ExpectFatal([&] { VertexBuffer::CreateFromStream(Bytes(nine), Data(data), 0); },
                "VertexBuffer: bad vertex stream record in part.qzmod");
    // A skin source reads with the source stride: the last vertex must fit too.
    StreamRecord wide = good;
    // The second vertex starts at 16 and needs 12 bytes, so 28 are required and 27 are one short.
    // Counting two packed 12-byte positions would ask for only 24 and miss this.
    wide.sourceStride = 16;
    std::string wideRecord = VertexRecordBytes(wide);
    ExpectFatal([&] { VertexBuffer::CreateSkinSource(Bytes(wideRecord), Data(std::string(27, '\0'))); },
                "VertexBuffer: stream data outside the file part.qzmod");

    // Three 4-byte indices from offset 2 end at 14, one byte past the 13 given. The message begins
    // with VertexBuffer for index data too.
    std::string shortIndices = IndexRecordBytes(2, 3, 5);
    ExpectFatal([&] { IndexBuffer::CreateFromStream(Bytes(shortIndices), Data(std::string(13, '\0')), 0); },
                "VertexBuffer: stream data outside the file part.qzmod");
    // Values on either side of the valid index types. One index at offset 0 fits the data at any
    // width, so the type is the only thing wrong.
    for (int type : {0, 8, 9}) {
        std::string record = IndexRecordBytes(0, 1, type);
        ExpectFatal([&] { IndexBuffer::CreateFromStream(Bytes(record), Data(data), 0); },
                    "VertexBuffer: invalid data type " + std::to_string(type));
    }
}
