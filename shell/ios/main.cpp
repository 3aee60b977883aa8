// The program's entry point: the platform application loop with the application controller around
// the game's application delegate, the one global object constructed before main runs and reached
// by the shell only as the shared application. It runs until the window closes or, with --frames N,
// for N display refreshes.
#include "game/AppDelegate.h"
#include "shell/ios/AppController.h"

namespace {

AppDelegate s_sharedApplication;

}  // namespace

int main(int argc, char** argv)
{
    return AppController::main(argc, argv);
}
