// Loads the LV2 build's binary as a plain LV2 host does and restores one state through the
// plug-in's state interface, under a memory limit. Run by the LV2 tests as a child process, so
// that a restore which crashes or aborts the host fails a test instead of ending the run.
//
//     lv2_state_child string FILE      restores FILE's text as the plug-in's state string
//     lv2_state_child program N        restores factory program N (an integer property)
//     lv2_state_child saved            restores a state string the plug-in saved on program 42
//
// Prints the restore's status ("success" or "error N") and whether the state the plug-in saves
// afterwards is unchanged, changed, or (for "saved") the one restored.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
// On top of what is in use after loading: far more than a state needs, far less than a size
// field can claim.
constexpr rlim_t kMemoryLimit = (rlim_t) 1 << 30;

struct Urids
{
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map map{this, [](LV2_URID_Map_Handle h, const char* uri)
                     {
                         auto& ids = static_cast<Urids*>(h)->ids;
                         return ids.emplace(uri, (LV2_URID) ids.size() + 1).first->second;
                     }};

    LV2_URID get(const std::string& uri) { return map.map(this, uri.c_str()); }
};

Urids urids;

// What the plug-in stored, or what it is to retrieve: one property.
struct Property
{
    LV2_URID key = 0, type = 0;
    std::string value;
};

LV2_State_Status storeOne(LV2_State_Handle h, uint32_t key, const void* value, size_t size, uint32_t type,
                          uint32_t)
{
    *static_cast<Property*>(h) = {key, type, std::string(static_cast<const char*>(value), size)};
    return LV2_STATE_SUCCESS;
}

const void* retrieveOne(LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
    const auto& p = *static_cast<const Property*>(h);
    if (key != p.key)
        return nullptr;
    *size = p.value.size();
    *type = p.type;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return p.value.data();
}

struct Plugin
{
    Plugin(const LV2_Descriptor& d) : descriptor(d)
    {
        static LV2_Feature mapFeature{LV2_URID__map, &urids.map};
        static const LV2_Feature* features[] = {&mapFeature, nullptr};
        handle = descriptor.instantiate(&descriptor, kRate, VRX_LV2_BUNDLE, features);
        state = handle != nullptr
                    ? static_cast<const LV2_State_Interface*>(descriptor.extension_data(LV2_STATE__interface))
                    : nullptr;
    }

    Property save() const
    {
        Property p;
        if (state->save(handle, storeOne, &p, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr) !=
            LV2_STATE_SUCCESS)
            std::printf("save failed\n");
        return p;
    }

    LV2_State_Status restore(const Property& p) const
    {
        return state->restore(handle, retrieveOne, const_cast<Property*>(&p),
                              LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
    }

    const LV2_Descriptor& descriptor;
    LV2_Handle handle = nullptr;
    const LV2_State_Interface* state = nullptr;
};

size_t addressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * (size_t) sysconf(_SC_PAGESIZE);
}

// The property a factory program is restored by, as the plug-in's presets name it.
LV2_URID programKey(const LV2_Descriptor& d)
{
    return urids.get(std::string(d.URI) + ":Program");
}

std::string statusText(LV2_State_Status s)
{
    return s == LV2_STATE_SUCCESS ? "success" : "error " + std::to_string((int) s);
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != (args.empty() || args[0] == "saved" ? 1u : 2u))
        return 2;
    auto* library = dlopen(VRX_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
    auto* entry = library != nullptr ? (LV2_Descriptor_Function) dlsym(library, "lv2_descriptor") : nullptr;
    const auto* descriptor = entry != nullptr ? entry(0) : nullptr;
    if (descriptor == nullptr)
        return 3;
    Plugin plugin(*descriptor);
    if (plugin.state == nullptr)
        return 4;
    const auto before = plugin.save();
    const auto stringType = urids.get(LV2_ATOM__String);
    if (before.key == 0 || before.type != stringType)
        return 5;

    Property restored;
    if (args[0] == "string")
    {
        // As the plug-in stores it: the text and its terminating null.
        std::ifstream file(args[1], std::ios::binary);
        restored = {before.key, stringType,
                    std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()) +
                        '\0'};
    }
    else if (args[0] == "program")
    {
        const auto program = (int32_t) std::stol(args[1]);
        restored = {programKey(*descriptor), urids.get(LV2_ATOM__Int),
                    std::string(reinterpret_cast<const char*>(&program), sizeof(program))};
    }
    else if (args[0] == "saved")
    {
        Plugin other(*descriptor);
        const auto program = (int32_t) 42;
        if (other.restore({programKey(*descriptor), urids.get(LV2_ATOM__Int),
                           std::string(reinterpret_cast<const char*>(&program), sizeof(program))}) !=
            LV2_STATE_SUCCESS)
            return 6;
        restored = other.save();
    }
    else
        return 2;

    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = std::min(limit.rlim_max, (rlim_t) addressSpaceInUse() + kMemoryLimit);
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return 7;
    std::printf("restoring: ");
    std::fflush(stdout);
    const auto status = plugin.restore(restored);
    const auto after = plugin.save();
    std::printf("%s, settings %s\n", statusText(status).c_str(),
                after.value == before.value     ? "unchanged"
                : after.value == restored.value ? "as restored"
                                                : "changed");
    std::fflush(stdout);
    // What is left to check here is done; the framework's shutdown is not under test.
    std::_Exit(0);
}
