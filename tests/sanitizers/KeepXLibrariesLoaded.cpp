// Linked into the test programs of the ASan build only. The framework opens the X libraries at run
// time and closes them at shutdown, so when LeakSanitizer reports what they still hold at exit,
// their frames belong to modules no longer mapped and cannot be named, nor suppressed by name.
// Opened here once more and never unloaded, they stay mapped to the end, and the suppressions in
// lsan.supp can name them.
#include <dlfcn.h>

namespace
{
const bool xLibrariesPinned = []
{
    for (const char* library : {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1",
                                "libXrandr.so.2", "libXrender.so.1"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    return true;
}();
} // namespace
