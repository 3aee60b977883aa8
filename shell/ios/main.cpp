// The program's entry point: the platform application loop with the application controller around
// the game's application delegate, the one global object constructed before main runs (the engine's
// demo until the game exists). It runs until the window closes or, with --frames N, for N display
// refreshes.
#include "shell/ios/AppController.h"

int main(int argc, char** argv)
{
    return AppController::main(argc, argv);
}
