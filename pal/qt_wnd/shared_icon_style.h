#pragma once
// The application's style with the standard icons of bars and frames made
// once: every toolbar and menu bar has an extension button, every dock and
// child frame its title buttons, and the style would read the same images
// again for each of them. The icons stay the base style's own.

namespace pal {

// Makes the application's style the sharing one over the style Qt chose (or
// the one named with -style or QT_STYLE_OVERRIDE). Needs the application.
void installSharedIconStyle();

}  // namespace pal
