#pragma once
// Runs the built game binary headless with arguments and reads back its dump: the way tools and
// checks drive the game.
#include <json/json.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cli_test {

// A temporary folder for one test's data directory, scripts, dumps and pictures.
class Workdir {
public:
    Workdir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pawpop-cli-XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        path_ = made ? std::string(made) + "/" : std::string();
    }
    ~Workdir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + name; }
    void write(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }

private:
    std::string path_;
};

// Runs `pawpop <args>` and returns its exit status; its output goes to `output`. `env` adds
// variables ("NAME=value ...") to the game's environment.
inline int runPawpop(const std::string& args, std::string* output = nullptr, const std::string& env = "") {
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " " PAWPOP_BINARY_DIR "/pawpop " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads a dump file.
inline Json::Value readJson(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errs;
    std::istringstream in(ss.str());
    Json::parseFromStream(b, in, &v, &errs);
    return v;
}

// True when some log line of the dump contains `needle`.
inline bool logHas(const Json::Value& dump, const std::string& needle) {
    for (const auto& l : dump["log"])
        if (l.asString().find(needle) != std::string::npos) return true;
    return false;
}

} // namespace cli_test
