// The LV2 build in a small lilv host of its own, with its editor open on the virtual display and
// played with the real X pointer (xdotool): what the panel changes reaches the host's ports, and a
// restored state plus the panel's change are not overridden by values the host's ports kept.
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/presets/presets.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Last: its macros (None, Bool, ...) clash with names in the headers above.
#include <X11/Xlib.h>

namespace
{
constexpr auto kUri = VRX_LV2_URI;
constexpr double kRate = 48000.0;
constexpr uint32_t kBlock = 512;
constexpr size_t kAtomCapacity = 65536;

// URIs to numbers, as a host maps them.
struct Urids
{
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
    LV2_URID_Map map{this, [](LV2_URID_Map_Handle h, const char* uri)
                     {
                         auto* self = static_cast<Urids*>(h);
                         auto [it, added] = self->ids.emplace(uri, (LV2_URID) self->uris.size() + 1);
                         if (added)
                             self->uris.push_back(uri);
                         return it->second;
                     }};
    LV2_URID_Unmap unmap{this, [](LV2_URID_Unmap_Handle h, LV2_URID id)
                         {
                             auto* self = static_cast<Urids*>(h);
                             return id >= 1 && id <= self->uris.size() ? self->uris[id - 1].c_str() : nullptr;
                         }};
};

// Decodes the framework's text form of a memory block: its size, a dot, then six bits per
// character, least significant bit first.
std::string fromFrameworkBase64(const std::string& in)
{
    static const std::string alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    const auto dot = in.find('.');
    if (dot == std::string::npos || dot == 0 || in.find_first_not_of("0123456789") != dot)
        return {};
    std::string out(std::min<size_t>(std::stoul(in.substr(0, dot)), in.size()), '\0');
    size_t bit = 0;
    for (size_t i = dot + 1; i < in.size(); ++i)
    {
        const auto value = alphabet.find(in[i]);
        if (value == std::string::npos)
            return {};
        for (int b = 0; b < 6; ++b, ++bit)
            if ((value >> b) & 1 && bit / 8 < out.size())
                out[bit / 8] = (char) (out[bit / 8] | (1 << (bit % 8)));
    }
    return out;
}

// One instance with every port connected to the host's own buffers, as a host connects them.
class Host
{
public:
    Host(LilvWorld* world, const LilvPlugin* p, Urids& u, const LV2_Feature* const* f)
        : plugin(p), urids(u), features(f)
    {
        instance = lilv_plugin_instantiate(plugin, kRate, features);
        if (instance == nullptr)
            throw std::runtime_error("could not instantiate the plug-in");
        const auto n = lilv_plugin_get_num_ports(plugin);
        controls.assign(n, 0.0f);
        kinds.assign(n, Kind::control);
        audio.assign(n, std::vector<float>(kBlock, 0.0f));
        atoms.assign(n, std::vector<uint64_t>(kAtomCapacity / 8));
        std::vector<float> defaults(n, 0.0f);
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
        LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
        LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);
        LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
        for (uint32_t i = 0; i < n; ++i)
        {
            const auto* port = lilv_plugin_get_port_by_index(plugin, i);
            symbols.emplace(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), i);
            if (lilv_port_is_a(plugin, port, audioClass))
            {
                kinds[i] = Kind::audio;
                lilv_instance_connect_port(instance, i, audio[i].data());
            }
            else if (lilv_port_is_a(plugin, port, atomClass))
            {
                kinds[i] = lilv_port_is_a(plugin, port, inputClass) ? Kind::atomIn : Kind::atomOut;
                lilv_instance_connect_port(instance, i, atoms[i].data());
            }
            else
            {
                controls[i] = std::isnan(defaults[i]) ? 0.0f : defaults[i];
                lilv_instance_connect_port(instance, i, &controls[i]);
            }
        }
        lilv_node_free(audioClass);
        lilv_node_free(atomClass);
        lilv_node_free(inputClass);
        lilv_instance_activate(instance);
    }

    ~Host()
    {
        lilv_instance_deactivate(instance);
        lilv_instance_free(instance);
    }

    uint32_t index(const std::string& symbol) const { return symbols.at(symbol); }
    float& port(const std::string& symbol) { return controls[index(symbol)]; }

    // One cycle: empty input sequences, room in the output ones.
    void run()
    {
        for (size_t i = 0; i < atoms.size(); ++i)
        {
            auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(atoms[i].data());
            if (kinds[i] == Kind::atomIn)
            {
                seq->atom.type = urids.map.map(urids.map.handle, LV2_ATOM__Sequence);
                seq->atom.size = sizeof(LV2_Atom_Sequence_Body);
                seq->body = {};
            }
            else if (kinds[i] == Kind::atomOut)
            {
                seq->atom.type = urids.map.map(urids.map.handle, LV2_ATOM__Chunk);
                seq->atom.size = kAtomCapacity - sizeof(LV2_Atom);
            }
        }
        lilv_instance_run(instance, kBlock);
    }

    // A state as the host saves it: the plug-in's own block and the host's port values.
    LilvState* save()
    {
        return lilv_state_new_from_instance(plugin, instance, &urids.map, nullptr, nullptr, nullptr, nullptr,
                                            &Host::portValue, this, 0, features);
    }

    // The plug-in's own value of a parameter, read from the block it stores in a saved state.
    std::optional<double> pluginValue(LilvWorld* world, const std::string& id)
    {
        LilvState* state = save();
        char* text = lilv_state_to_string(world, &urids.map, &urids.unmap, state, "urn:vrx:state", nullptr);
        const std::string ttl(text);
        lilv_free(text);
        lilv_state_free(state);
        const std::string key = "id=\"" + id + "\" value=\"";
        for (size_t open = ttl.find('"'); open != std::string::npos;)
        {
            const auto close = ttl.find('"', open + 1);
            if (close == std::string::npos)
                break;
            const auto xml = fromFrameworkBase64(ttl.substr(open + 1, close - open - 1));
            const auto at = xml.find(key);
            if (at != std::string::npos)
                return std::strtod(xml.c_str() + at + key.size(), nullptr);
            open = ttl.find('"', close + 1);
        }
        return std::nullopt;
    }

    // The host's port values of a saved state.
    static std::map<std::string, float> portValues(const LilvState* state, Urids& urids)
    {
        std::map<std::string, float> values;
        const auto floatType = urids.map.map(urids.map.handle, LV2_ATOM__Float);
        struct Context
        {
            std::map<std::string, float>* values;
            LV2_URID floatType;
        } context{&values, floatType};
        lilv_state_emit_port_values(
            state,
            [](const char* symbol, void* user, const void* value, uint32_t size, uint32_t type)
            {
                auto* c = static_cast<Context*>(user);
                if (type == c->floatType && size == sizeof(float))
                    (*c->values)[symbol] = *static_cast<const float*>(value);
            },
            &context);
        return values;
    }

    LilvInstance* instance = nullptr;

private:
    enum class Kind
    {
        control,
        audio,
        atomIn,
        atomOut
    };

    static const void* portValue(const char* symbol, void* user, uint32_t* size, uint32_t* type)
    {
        auto* self = static_cast<Host*>(user);
        const auto found = self->symbols.find(symbol);
        if (found == self->symbols.end() || self->kinds[found->second] != Kind::control)
        {
            *size = 0;
            return nullptr;
        }
        *size = sizeof(float);
        *type = self->urids.map.map(self->urids.map.handle, LV2_ATOM__Float);
        return &self->controls[found->second];
    }

    const LilvPlugin* plugin;
    Urids& urids;
    const LV2_Feature* const* features;
    std::map<std::string, uint32_t> symbols;
    std::vector<float> controls;
    std::vector<Kind> kinds;
    std::vector<std::vector<float>> audio;
    std::vector<std::vector<uint64_t>> atoms;
};

// The plug-in's editor in a window of the host's, driven by the host's idle calls. Every port
// write the editor makes is kept; a host that follows them copies them into its ports.
class Editor
{
public:
    Editor(const LilvPlugin* plugin, Host& host, Urids& urids)
    {
        LilvUIs* uis = lilv_plugin_get_uis(plugin);
        const LilvUI* ui = nullptr;
        LILV_FOREACH(uis, i, uis)
        ui = lilv_uis_get(uis, i);
        if (ui == nullptr)
            throw std::runtime_error("the plug-in has no editor");
        char* binary = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
        char* bundle = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_bundle_uri(ui)), nullptr);
        module = dlopen(binary, RTLD_NOW);
        const auto descriptorOf =
            module != nullptr ? reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(module, "lv2ui_descriptor"))
                              : nullptr;
        descriptor = descriptorOf != nullptr ? descriptorOf(0) : nullptr;
        if (descriptor == nullptr)
            throw std::runtime_error("no editor descriptor");

        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            throw std::runtime_error("no display");
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1046, 430, 0, 0, 0);
        XMapRaised(display, parent);
        XFlush(display);

        const LV2_Feature mapFeature{LV2_URID__map, &urids.map};
        const LV2_Feature parentFeature{LV2_UI__parent, (void*) parent};
        const LV2_Feature instanceFeature{LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(host.instance)};
        const LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};
        const LV2_Feature* features[] = {&mapFeature, &parentFeature, &instanceFeature, &idleFeature,
                                         nullptr};
        handle = descriptor->instantiate(descriptor, kUri, bundle, &Editor::write, this, &widget, features);
        lilv_free(binary);
        lilv_free(bundle);
        lilv_uis_free(uis);
        if (handle == nullptr)
            throw std::runtime_error("the editor did not open");
        idle = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    }

    ~Editor()
    {
        if (handle != nullptr)
            descriptor->cleanup(handle);
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
        dlclose(module);
    }

    // Idle calls as a host makes them, about 30 a second.
    void pump(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            if (idle != nullptr)
                idle->idle(handle);
            while (XPending(display) > 0)
            {
                XEvent e;
                XNextEvent(display, &e);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
    }

    // A click with the real pointer at a point of the panel, in layout units (default size).
    void click(float x, float y)
    {
        int sx = 0, sy = 0;
        Window child = 0;
        XTranslateCoordinates(display, (Window) widget, DefaultRootWindow(display), 0, 0, &sx, &sy, &child);
        const auto command = "xdotool mousemove --sync " + std::to_string(sx + (int) (x * 0.5f)) + " " +
                             std::to_string(sy + (int) (y * 0.5f)) + " click 1";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("xdotool failed");
        pump(150);
    }

    // The host tells the editor a control port's value, as hosts do when they move a port.
    void portEvent(uint32_t port, float value)
    {
        if (descriptor->port_event != nullptr)
            descriptor->port_event(handle, port, sizeof(float), 0, &value);
    }

    // Port writes the editor made: index and value.
    std::vector<std::pair<uint32_t, float>> writes;

private:
    static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                      const void* buffer)
    {
        auto* self = static_cast<Editor*>(controller);
        if (protocol != 0 || size != sizeof(float))
            return;
        const auto value = *static_cast<const float*>(buffer);
        self->writes.emplace_back(port, value);
    }

    void* module = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    Display* display = nullptr;
    Window parent = 0;
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle handle = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
};

// Layout units of the upper keypad's 2, 5, 0 and # keys.
constexpr std::pair<float, float> kTwoFiveZeroHash[] = {
    {1683.5f, 174.0f}, {1683.5f, 230.5f}, {1684.0f, 345.0f}, {1741.5f, 344.5f}};

class EditorInLv2Host : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the build's bundle, never one installed on the machine.
        setenv("LV2_PATH", VRX_LV2_FOLDER, 1);
        world = lilv_world_new();
        lilv_world_load_all(world);
        LilvNode* uri = lilv_new_uri(world, kUri);
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        lilv_node_free(uri);
        ASSERT_NE(plugin, nullptr) << "LV2_PATH holds no build of the plug-in";
        blockLength = (int32_t) kBlock;
        options[0] = {LV2_OPTIONS_INSTANCE,
                      0,
                      urids.map.map(urids.map.handle, LV2_BUF_SIZE__maxBlockLength),
                      sizeof(int32_t),
                      urids.map.map(urids.map.handle, LV2_ATOM__Int),
                      &blockLength};
        options[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
    }

    void TearDown() override { lilv_world_free(world); }

    Urids urids;
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    int32_t blockLength = 0;
    LV2_Options_Option options[2] = {};
    const LV2_Feature mapFeature{LV2_URID__map, &urids.map};
    const LV2_Feature unmapFeature{LV2_URID__unmap, &urids.unmap};
    const LV2_Feature optionsFeature{LV2_OPTIONS__options, options};
    const LV2_Feature boundedFeature{LV2_BUF_SIZE__boundedBlockLength, nullptr};
    const LV2_Feature* features[5] = {&mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr};
};
} // namespace

TEST_F(EditorInLv2Host, HostPortsAndSavedStateFollowThePanel)
{
    Host host(world, plugin, urids, features);
    host.run();
    Editor editor(plugin, host, urids);
    editor.pump(1500);
    editor.writes.clear();

    for (const auto& [x, y] : kTwoFiveZeroHash)
        editor.click(x, y);
    editor.pump(300);

    // The panel's value reaches the host through the port write of LV2 editors, once.
    const auto delayA = host.index("delayA");
    int written = 0;
    for (const auto& [port, value] : editor.writes)
        if (port == delayA)
        {
            ++written;
            EXPECT_EQ(value, 250.0f);
        }
    EXPECT_EQ(written, 1);
    // A host that follows: its port takes the value, runs, and saves it.
    for (const auto& [port, value] : editor.writes)
        host.port(std::string(lilv_node_as_string(
            lilv_port_get_symbol(plugin, lilv_plugin_get_port_by_index(plugin, port))))) = value;
    host.run();
    LilvState* state = host.save();
    EXPECT_EQ(Host::portValues(state, urids).at("delayA"), 250.0f);
    lilv_state_free(state);
    EXPECT_EQ(host.pluginValue(world, "delayA"), 250.0);
}

// A host that moves its ports while it runs no cycles (a stopped transport, a preset chosen from
// its list) tells the editor; the plug-in, and so the panel, takes the values at once, and the
// editor writes none of them back.
TEST_F(EditorInLv2Host, PanelFollowsPortsTheHostSetsWithoutRunning)
{
    Host host(world, plugin, urids, features);
    host.run();
    Editor editor(plugin, host, urids);
    editor.pump(1500);
    editor.writes.clear();

    const std::pair<const char*, float> moves[] = {{"delayA", 375.0f}, {"routing", 1.0f}, {"regenC", 7.5f}};
    for (const auto& [symbol, value] : moves)
    {
        host.port(symbol) = value;
        editor.portEvent(host.index(symbol), value);
    }
    editor.pump(300);

    for (const auto& [symbol, value] : moves)
        EXPECT_EQ(host.pluginValue(world, symbol), (double) value) << symbol;
    EXPECT_TRUE(editor.writes.empty())
        << editor.writes.size() << " port writes, the first to port " << editor.writes.front().first;
}

TEST_F(EditorInLv2Host, RestoredStateAndPanelChangeOutlastStaleHostPorts)
{
    // A saved state with Ch.A Delay at 300.
    LilvState* saved = nullptr;
    {
        Host donor(world, plugin, urids, features);
        donor.port("delayA") = 300.0f;
        donor.run();
        saved = donor.save();
    }

    // A new instance whose host's port still holds 100 from before is restored without touching
    // its ports (so the port is stale), then 250 is typed on the panel before the next cycle, and
    // the host does not follow the panel's port write: the panel's 250 stands.
    Host host(world, plugin, urids, features);
    host.port("delayA") = 100.0f;
    lilv_state_restore(saved, host.instance, nullptr, nullptr, 0, features);
    lilv_state_free(saved);
    // The restore on its own, before anything else sets the value.
    ASSERT_EQ(host.pluginValue(world, "delayA"), 300.0);
    {
        Editor editor(plugin, host, urids);
        editor.pump(1500);
        for (const auto& [x, y] : kTwoFiveZeroHash)
            editor.click(x, y);
        editor.pump(300);
    }
    host.run();
    EXPECT_EQ(host.pluginValue(world, "delayA"), 250.0);
}

// Every preset hands the host its port values as floats, as lilv reads them: a number written as
// an integer reaches hosts as atom:Int, and a host that takes only floats for a control port
// (Qtractor) then keeps the previous program's values.
TEST(Lv2Presets, EveryPresetPortValueIsAFloat)
{
    setenv("LV2_PATH", VRX_LV2_FOLDER, 1);
    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    LilvNode* uri = lilv_new_uri(world, kUri);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    lilv_node_free(uri);
    ASSERT_NE(plugin, nullptr) << "LV2_PATH holds no build of the plug-in";

    Urids urids;
    struct Count
    {
        LV2_URID floatType = 0;
        int values = 0;
        std::vector<std::string> notFloat;
    } count;
    count.floatType = urids.map.map(urids.map.handle, LV2_ATOM__Float);
    int presets = 0;
    LilvNode* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
    LilvNodes* related = lilv_plugin_get_related(plugin, presetClass);
    LILV_FOREACH(nodes, i, related)
    {
        const LilvNode* preset = lilv_nodes_get(related, i);
        lilv_world_load_resource(world, preset);
        LilvState* state = lilv_state_new_from_world(world, &urids.map, preset);
        if (state == nullptr)
        {
            ADD_FAILURE() << "lilv cannot read preset " << lilv_node_as_uri(preset);
            continue;
        }
        ++presets;
        lilv_state_emit_port_values(
            state,
            [](const char* symbol, void* user, const void*, uint32_t size, uint32_t type)
            {
                auto* c = static_cast<Count*>(user);
                ++c->values;
                if (type != c->floatType || size != sizeof(float))
                    c->notFloat.emplace_back(symbol);
            },
            &count);
        lilv_state_free(state);
    }
    lilv_nodes_free(related);
    lilv_node_free(presetClass);
    lilv_world_free(world);

    EXPECT_EQ(presets, 201);
    EXPECT_EQ(count.values, 201 * 38);
    EXPECT_TRUE(count.notFloat.empty())
        << count.notFloat.size() << " values are not floats, the first of port " << count.notFloat.front();
}
