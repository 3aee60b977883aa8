#pragma once

// Plugs every screen of the game into ScreenRoutes, so that each screen can lead to the others. The
// application calls it once at launch, before the first scene runs.
void installScreenRoutes();
