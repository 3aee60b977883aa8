/*
 * Holds one installed services pointer; each free function forwards its request through a member
 * pointer, or does nothing when none is installed.
 */
#include "game/ShellServices.h"

namespace {

ShellServices* s_services = nullptr;

void forward(void (ShellServices::*request)())
{
    // The call through the member pointer is virtual, so it reaches the shell's override.
    if (s_services)
        (s_services->*request)();
}

}  // namespace

void ShellServices::install(ShellServices* services)
{
    s_services = services;
}

void hidePromoPanel()
{
    forward(&ShellServices::hidePromoPanel);
}
void showPromoPanel()
{
    forward(&ShellServices::showPromoPanel);
}
void hideAdBanner()
{
    forward(&ShellServices::hideAdBanner);
}
void showAdBanner()
{
    forward(&ShellServices::showAdBanner);
}
void showAdInterstitial()
{
    forward(&ShellServices::showAdInterstitial);
}
