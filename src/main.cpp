#include "engine/log.h"
int main(int argc, char** argv) {
    engine::log("pawpop");
    return 0;
}
