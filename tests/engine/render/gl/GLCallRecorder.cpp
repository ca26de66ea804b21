/*
 * Notes GL calls as text by putting wrappers into GLCalls and GLEntry, each of which writes a line
 * to a shared list and then calls the saved original. The saved tables and the list are globals of
 * this file, because the table slots take plain functions that cannot carry an object. So only one
 * recorder may live at a time: a second would save the first one's wrappers as the originals, and
 * they would then call themselves without end. Both tables must be filled before the recorder is
 * made, and slots without a wrapper here go straight to GL unnoted.
 */
#include "tests/engine/render/gl/GLCallRecorder.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "engine/render/gl/GLCallTable.h"
#include "engine/render/gl/GLEntryPoints.h"

namespace {

// Full copies of both tables from before the wrappers went in. The wrappers call through them and
// the destructor writes them back.
GLCallTable g_real;
GLEntryPoints g_realEntry;
std::vector<std::string> g_calls;

// Formats like printf, so the arguments must match the format exactly; that is why callers cast
// enums to int and floats to double. Text beyond 255 characters is cut off.
void Note(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_calls.push_back(text);
}

// With a buffer bound, an attribute pointer is really a byte offset, so it is noted as a plain
// number that a test can write down.
long long Offset(const void* p) { return static_cast<long long>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

// CallText("Viewport", {0, 0, 64, 64}) gives "Viewport 0 0 64 64". Arguments noted with %g can be
// matched for small whole values too, since 1.0 is printed as 1; fractions have to be spelled out
// by hand.
std::string CallText(const char* name, std::initializer_list<long long> args) {
    std::string text = name;
    for (long long a : args) text += " " + std::to_string(a);
    return text;
}

// The separator goes in front of each call but the first, so an empty list gives an empty string.
std::string JoinCalls(const std::vector<std::string>& calls) {
    std::string joined;
    for (const std::string& c : calls) joined += (joined.empty() ? "" : "; ") + c;
    return joined;
}

GLCallRecorder::GLCallRecorder() {
    // The copies must be taken before the first slot is replaced, or a wrapper would find itself
    // in g_real.
    g_real = GLCalls;
    g_realEntry = GLEntry;
    g_calls.clear();
    // The comma runs Note first, so the list is in the order in which the calls were made. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    GLCalls.Enable = [](GLenum c) { Note("Enable %d", static_cast<int>(c)), g_real.Enable(c); };
    GLCalls.Disable = [](GLenum c) { Note("Disable %d", static_cast<int>(c)), g_real.Disable(c); };
    GLCalls.BlendFunc = [](GLenum s, GLenum d) {
        Note("BlendFunc %d %d", static_cast<int>(s), static_cast<int>(d)), g_real.BlendFunc(s, d);
    };
    GLCalls.CullFace = [](GLenum f) { Note("CullFace %d", static_cast<int>(f)), g_real.CullFace(f); };
    GLCalls.FrontFace = [](GLenum m) { Note("FrontFace %d", static_cast<int>(m)), g_real.FrontFace(m); };
    GLCalls.DepthFunc = [](GLenum f) { Note("DepthFunc %d", static_cast<int>(f)), g_real.DepthFunc(f); };
    GLCalls.AlphaFunc = [](GLenum f, GLclampf r) {
        Note("AlphaFunc %d %g", static_cast<int>(f), static_cast<double>(r)), g_real.AlphaFunc(f, r);
    };
    GLCalls.PolygonOffset = [](GLfloat f, GLfloat u) {
        Note("PolygonOffset %g %g", static_cast<double>(f), static_cast<double>(u)), g_real.PolygonOffset(f, u);
    };
    GLCalls.DepthMask = [](GLboolean f) { Note("DepthMask %d", f), g_real.DepthMask(f); };
    GLCalls.ColorMask = [](GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
        Note("ColorMask %d %d %d %d", r, g, b, a), g_real.ColorMask(r, g, b, a);
    };
    GLCalls.LineWidth = [](GLfloat w) { Note("LineWidth %g", static_cast<double>(w)), g_real.LineWidth(w); };
    GLCalls.Viewport = [](GLint x, GLint y, GLsizei w, GLsizei h) {
        Note("Viewport %d %d %d %d", x, y, w, h), g_real.Viewport(x, y, w, h);
    };
    GLCalls.ActiveTexture = [](GLenum u) { Note("ActiveTexture %d", static_cast<int>(u)), g_real.ActiveTexture(u); };
    GLCalls.BindTexture = [](GLenum t, GLuint n) {
        Note("BindTexture %d %u", static_cast<int>(t), n), g_real.BindTexture(t, n);
    };
    GLCalls.ClearColor = [](GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
        Note("ClearColor %g %g %g %g", static_cast<double>(r), static_cast<double>(g), static_cast<double>(b),
             static_cast<double>(a)),
            g_real.ClearColor(r, g, b, a);
    };
    GLCalls.Clear = [](GLbitfield m) { Note("Clear %u", m), g_real.Clear(m); };
    GLCalls.Flush = [] { Note("Flush"), g_real.Flush(); };
    GLCalls.SwapBuffers = [] { Note("SwapBuffers"), g_real.SwapBuffers(); };

    GLEntry.UseProgram = [](GLuint p) { Note("UseProgram %u", p), g_realEntry.UseProgram(p); };
    GLEntry.Uniform1i = [](GLint l, GLint v) { Note("Uniform1i %d %d", l, v), g_realEntry.Uniform1i(l, v); };
    GLEntry.Uniform1f = [](GLint l, GLfloat v) {
        Note("Uniform1f %d %g", l, static_cast<double>(v)), g_realEntry.Uniform1f(l, v);
    };
    // The vector uniforms note location and count but not the values; a test that cares about
    // those has to read them back from GL.
    GLEntry.Uniform2fv = [](GLint l, GLsizei n, const GLfloat* v) {
        Note("Uniform2fv %d %d", l, n), g_realEntry.Uniform2fv(l, n, v);
    };
    GLEntry.Uniform3fv = [](GLint l, GLsizei n, const GLfloat* v) {
        Note("Uniform3fv %d %d", l, n), g_realEntry.Uniform3fv(l, n, v);
    };
    GLEntry.Uniform4fv = [](GLint l, GLsizei n, const GLfloat* v) {
        Note("Uniform4fv %d %d", l, n), g_realEntry.Uniform4fv(l, n, v);
    };
    // The transpose flag is passed on but not noted, and neither are the matrix values.
    GLEntry.UniformMatrix4fv = [](GLint l, GLsizei n, GLboolean t, const GLfloat* v) {
        Note("UniformMatrix4fv %d %d", l, n), g_realEntry.UniformMatrix4fv(l, n, t, v);
    };
    GLEntry.BindBuffer = [](GLenum t, GLuint b) {
        Note("BindBuffer %d %u", static_cast<int>(t), b), g_realEntry.BindBuffer(t, b);
    };
    GLEntry.EnableVertexAttribArray = [](GLuint l) {
        Note("EnableVertexAttribArray %u", l), g_realEntry.EnableVertexAttribArray(l);
    };
    GLEntry.DisableVertexAttribArray = [](GLuint l) {
        Note("DisableVertexAttribArray %u", l), g_realEntry.DisableVertexAttribArray(l);
    };
    GLEntry.VertexAttribPointer = [](GLuint l, GLint n, GLenum t, GLboolean norm, GLsizei s, const void* p) {
        Note("VertexAttribPointer %u %d %d %d %d %lld", l, n, static_cast<int>(t), norm, s, Offset(p)),
            g_realEntry.VertexAttribPointer(l, n, t, norm, s, p);
    };
    GLEntry.BindFramebuffer = [](GLenum t, GLuint f) {
        Note("BindFramebuffer %d %u", static_cast<int>(t), f), g_realEntry.BindFramebuffer(t, f);
    };
    // Only the number of framebuffers is noted, not their names.
    GLEntry.DeleteFramebuffers = [](GLsizei n, const GLuint* f) {
        Note("DeleteFramebuffers %d", n), g_realEntry.DeleteFramebuffers(n, f);
    };
    GLEntry.FramebufferTexture2D = [](GLenum t, GLenum a, GLenum tt, GLuint tex, GLint level) {
        Note("FramebufferTexture2D %d %d %d %u %d", static_cast<int>(t), static_cast<int>(a), static_cast<int>(tt), tex,
             level),
            g_realEntry.FramebufferTexture2D(t, a, tt, tex, level);
    };
    GLEntry.FramebufferRenderbuffer = [](GLenum t, GLenum a, GLenum rt, GLuint rb) {
        Note("FramebufferRenderbuffer %d %d %d %u", static_cast<int>(t), static_cast<int>(a), static_cast<int>(rt), rb),
            g_realEntry.FramebufferRenderbuffer(t, a, rt, rb);
    };
}

// Restores both tables whole, so any other change made to them during the recorder's life is
// undone as well. Calls not taken by then are lost.
GLCallRecorder::~GLCallRecorder() {
    GLCalls = g_real;
    GLEntry = g_realEntry;
    g_calls.clear();
}

std::vector<std::string> GLCallRecorder::Take() {
    std::vector<std::string> taken;
    // The swap hands over the noted calls and leaves the shared list empty in one step.
    taken.swap(g_calls);
    return taken;
}

// The prefix is compared as plain text, so "Enable" also counts EnableVertexAttribArray. End it
// with a space to count one function alone.
int GLCallRecorder::Count(const std::string& prefix) const {
    int count = 0;
    for (const std::string& c : g_calls)
        if (c.compare(0, prefix.size(), prefix) == 0) ++count;
    return count;
}

// Compares the whole text, arguments included: "BindBuffer 34962 1" does not match a call with
// buffer 12.
bool GLCallRecorder::Has(const std::string& text) const {
    for (const std::string& c : g_calls)
        if (c == text) return true;
    return false;
}
