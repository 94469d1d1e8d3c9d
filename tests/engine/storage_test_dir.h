#pragma once
// A fresh temporary directory for one storage test, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace storage_test {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pawpop-storage-XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        path_ = made ? std::string(made) + "/" : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // The directory, ending in '/'.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace storage_test
