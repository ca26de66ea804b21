#include "game/app/RunGame.h"
#include "engine/platform/Display.h"

int main(int argc, char** argv) {
    int exitCode = RunGame(argc > 0 ? argv[0] : nullptr);
    GetDisplay().Reset();
    return exitCode;
}
