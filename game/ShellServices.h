#pragma once

// What the application shell offers the game's screens: the advertising banner, interstitials and
// the promotion panel. The shell sits above the game, so it installs its services here at launch and
// the screens call the five functions below. Until something is installed (a run without a shell,
// most tests) every request does nothing; the game never relies on a result.
class ShellServices {
public:
    virtual ~ShellServices() = default;

    virtual void hidePromoPanel() = 0;
    virtual void showPromoPanel() = 0;
    virtual void hideAdBanner() = 0;
    virtual void showAdBanner() = 0;
    // Shows an interstitial when one is ready and loads the next.
    virtual void showAdInterstitial() = 0;

    // The services the functions below reach from now on; not owned; null for none.
    static void install(ShellServices* services);
};

void hidePromoPanel();
void showPromoPanel();
void hideAdBanner();
void showAdBanner();
void showAdInterstitial();
