/*
 * Scans a directory tree into sorted PackageTocDirectory nodes and serialises them as records
 * linked by offsets from the start of the listing. WritePackageToc runs the whole chain of scan,
 * build and write. TocBuilder writes a directory's record before the place of its contents is
 * known, then Place appends those contents, patches the record's offsets and descends into the
 * subdirectories.
 */
#include "authoring/PackageTocWriter.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "authoring/ByteWriter.h"
#include "engine/resource/PackageListing.h"

namespace fs = std::filesystem;

namespace {

const char kTocName[] = "package.toc";

// The count and offset fields of a directory record, patched once its blocks are placed.
struct RecordFields {
    size_t subdirectoryOffsetField;
    size_t fileOffsetField;
};

// Refuses both slash kinds on every platform, so a listed name cannot reach outside its directory.
// The NUL test is needed because a std::string can hold one in its middle.
bool IsComponent(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

class TocBuilder {
public:
    explicit TocBuilder(std::string* error) : m_error(error) {}

    bool Build(const PackageTocDirectory& root, std::string* bytes) {
        m_out.U32(0);
        m_out.U32(kPackageListingVersion);
        // The total size is known only after the whole tree is placed, so it is patched last.
        size_t sizeField = m_out.ReserveU32();
        m_out.Zeros(kPackageRootRecordOffset - m_out.Position());
        // The root goes in with an empty name, whatever its node says.
        RecordFields rootFields = WriteRecord(std::string(), root);
        if (!Place(root, rootFields)) return false;
        m_out.PatchU32(sizeField, static_cast<uint32_t>(m_out.Position()));
        *bytes = m_out.Data();
        return true;
    }

private:
    // Writes the counts at once and returns where the two offsets belong. For an empty list the
    // offset is never patched, so the count of 0 is what tells a reader there is nothing to
    // follow.
    RecordFields WriteRecord(const std::string& name, const PackageTocDirectory& dir) {
        RecordFields fields;
        m_out.Name(name, kPackageDirectoryNameSize);
        m_out.U32(static_cast<uint32_t>(dir.directories.size()));
        fields.subdirectoryOffsetField = m_out.ReserveU32();
        m_out.U32(static_cast<uint32_t>(dir.files.size()));
        fields.fileOffsetField = m_out.ReserveU32();
        return fields;
    }

    // Writes the blocks of dir, whose record holds fields, then those of its subdirectories.
    bool Place(const PackageTocDirectory& dir, const RecordFields& fields) {
        // Runs parallel to dir.directories: children[i] locates the offset fields of directory i.
        std::vector<RecordFields> children;
        if (!dir.directories.empty()) {
            m_out.PatchU32(fields.subdirectoryOffsetField, static_cast<uint32_t>(m_out.Position()));
            for (const PackageTocDirectory& child : dir.directories) {
                // The limit is one below the field size, so at least one byte of the field stays
                // unused after the name.
                if (!IsComponent(child.name) || child.name.size() >= kPackageDirectoryNameSize)
                    return Fail("directory name '" + child.name + "' is not a component of at most 31 characters");
                children.push_back(WriteRecord(child.name, child));
            }
        }
        if (!dir.files.empty()) {
            m_out.PatchU32(fields.fileOffsetField, static_cast<uint32_t>(m_out.Position()));
            for (const std::string& file : dir.files) {
                if (!IsComponent(file) || file.size() >= kPackageFileEntrySize)
                    return Fail("file name '" + file + "' is not a component of at most 39 characters");
                m_out.Name(file, kPackageFileEntrySize);
            }
        }
        // Descends only after this directory's own blocks are complete, which keeps sibling
        // records together. For a root with a and b, both records come first, then the root's
        // files, then the contents of a, then those of b.
        for (size_t i = 0; i < children.size(); ++i)
            if (!Place(dir.directories[i], children[i])) return false;
        return true;
    }

    // The caller may pass a null error. The partial output stays in m_out, since Build copies it
    // out only on success.
    bool Fail(const std::string& reason) {
        if (m_error != nullptr) *m_error = reason;
        return false;
    }

    ByteWriter m_out;
    std::string* m_error;
};

}  // namespace

PackageTocDirectory ScanPackageDirectory(const std::string& dir) {
    PackageTocDirectory node;
    node.name = fs::path(dir).filename().string();
    std::error_code error;
    // With the error_code form, a directory that cannot be opened gives an empty range instead of
    // an exception, so it is listed without contents.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // Looks at the link itself, not its target, so a link back to a parent cannot make the
        // recursion endless.
        fs::file_status status = entry.symlink_status(error);
        if (fs::is_directory(status)) {
            node.directories.push_back(ScanPackageDirectory(entry.path().string()));
        } else if (fs::is_regular_file(status) && name != kTocName) {
            node.files.push_back(name);
        }
    }
    // Directory iteration has no defined order; sorting makes the same tree give the same bytes.
    // Upper case sorts before lower case, so "Z" precedes "a".
    std::sort(node.directories.begin(), node.directories.end(),
              [](const PackageTocDirectory& a, const PackageTocDirectory& b) { return a.name < b.name; });
    std::sort(node.files.begin(), node.files.end());
    return node;
}

bool BuildPackageToc(const PackageTocDirectory& root, std::string* bytes, std::string* error) {
    TocBuilder builder(error);
    return builder.Build(root, bytes);
}

bool WritePackageToc(const std::string& dir, std::string* error) {
    std::string bytes;
    if (!BuildPackageToc(ScanPackageDirectory(dir), &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    std::string path = dir + "/" + kTocName;
    if (!out.WriteTo(path)) {
        if (error != nullptr) *error = "cannot write " + path;
        return false;
    }
    return true;
}
