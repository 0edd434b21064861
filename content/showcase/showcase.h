// The presentation showcase ("showcase"): a lit, textured head whose smile blend shape is
// animated, two virtual cameras that take turns with handheld noise, world and interface
// particles, and one of every interface widget, so the presentation layer can be checked alone.
#pragma once

namespace content {
void RegisterShowcaseScene();
}

namespace gs {
using content::RegisterShowcaseScene;
}
