// A small engine demo scene ("demo"): a camera, a lit sphere that turns, and a component that
// reports taps. It exercises the core loop without any game code.
#pragma once

namespace content {
void RegisterDemoScene();
}
