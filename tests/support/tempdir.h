// A unique folder under /tmp for one test, removed with everything in it
// when the object goes.
#pragma once

#include <string>

#include "platform/types.h"

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The Linux path, without a trailing slash ("/tmp/tarvex-test-XXXXXX").
    const std::string& Path() const { return path_; }
    // The same folder as the system writes it ("\tmp\tarvex-test-XXXXXX").
    const std::u16string& WidePath() const { return widePath_; }
    // A path inside the folder: Path() + "/" + relative.
    std::string File(const std::string& relative) const;
    // WidePath() + "\" + relative (relative given with backslashes).
    std::u16string WideFile(const std::u16string& relative) const;

    // Writes a file (creating its folders) with the given bytes.
    void Write(const std::string& relative, const std::string& bytes) const;
    // The bytes of a file; empty when it does not exist.
    std::string Read(const std::string& relative) const;

private:
    std::string path_;
    std::u16string widePath_;
};
