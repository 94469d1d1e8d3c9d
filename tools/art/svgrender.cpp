// svgrender: rasterises SVG files to PNG through SDL2_image, the loader the game itself uses.
// Usage: svgrender <in.svg> <out.png> <width> <height>
//        svgrender --batch <list.txt>   (each line: in.svg out.png width height)
// A width or height of 0 keeps the aspect ratio.  Exit code is non-zero if any file failed.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Renders one SVG at the given size and writes it as PNG; returns false (and says why) on failure.
bool renderOne(const std::string& in, const std::string& out, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(in.c_str(), "rb");
    if (!rw) {
        std::fprintf(stderr, "svgrender: cannot open %s: %s\n", in.c_str(), SDL_GetError());
        return false;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) {
        std::fprintf(stderr, "svgrender: cannot rasterise %s: %s\n", in.c_str(), IMG_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, out.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "svgrender: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "svgrender: SDL start failed: %s\n", SDL_GetError());
        return 2;
    }
    int failures = 0;
    if (argc == 3 && std::string(argv[1]) == "--batch") {
        std::ifstream list(argv[2]);
        if (!list) {
            std::fprintf(stderr, "svgrender: cannot read list %s\n", argv[2]);
            return 2;
        }
        std::string line;
        while (std::getline(list, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            std::string in, out;
            int w = 0, h = 0;
            if (!(fields >> in >> out >> w >> h)) {
                std::fprintf(stderr, "svgrender: bad list line: %s\n", line.c_str());
                ++failures;
                continue;
            }
            if (!renderOne(in, out, w, h)) ++failures;
        }
    } else if (argc == 5) {
        if (!renderOne(argv[1], argv[2], std::atoi(argv[3]), std::atoi(argv[4]))) ++failures;
    } else {
        std::fprintf(stderr, "usage: svgrender in.svg out.png width height | svgrender --batch list.txt\n");
        return 2;
    }
    IMG_Quit();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
