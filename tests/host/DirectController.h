#pragma once

#include "ComponentState.h"

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// A second edit controller of a loaded instance, made from the module's factory and connected to
// its component as a host connects them, so that a test can call it as a host of its own does:
// with its own component handler, outside the framework's hosting.
class DirectController
{
public:
    explicit DirectController(juce::AudioPluginInstance& p) : component(componentState::component(p))
    {
        using namespace Steinberg;
        using GetFactory = IPluginFactory* (*) ();
        auto* factory = reinterpret_cast<GetFactory>(moduleEntry("GetPluginFactory"))();
        TUID cid;
        const bool made =
            factory != nullptr && component.getControllerClassId(cid) == kResultOk &&
            factory->createInstance(cid, Vst::IEditController::iid, (void**) &controller) == kResultOk;
        // Each call of GetPluginFactory hands out a reference of its own.
        if (factory != nullptr)
            factory->release();
        if (!made)
            throw std::runtime_error("no edit controller");
        controller->initialize(nullptr);
        controller->queryInterface(Vst::IConnectionPoint::iid, (void**) &controllerPoint);
        component.queryInterface(Vst::IConnectionPoint::iid, (void**) &componentPoint);
        if (controllerPoint == nullptr || componentPoint == nullptr)
            throw std::runtime_error("no connection points");
        controllerPoint->connect(componentPoint);
    }

    ~DirectController()
    {
        controllerPoint->disconnect(componentPoint);
        componentPoint->release();
        controllerPoint->release();
        controller->setComponentHandler(nullptr);
        controller->terminate();
        controller->release();
#if JUCE_WINDOWS
        FreeLibrary((HMODULE) module);
#else
        dlclose(module);
#endif
    }

    Steinberg::Vst::IEditController* operator->() const
    {
        return controller;
    }

    // The ID of the parameter flagged as the program change.
    Steinberg::Vst::ParamID programParameter() const
    {
        for (Steinberg::int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            if (controller->getParameterInfo(i, info) == Steinberg::kResultOk &&
                (info.flags & Steinberg::Vst::ParameterInfo::kIsProgramChange) != 0)
                return info.id;
        }
        throw std::runtime_error("no program change parameter");
    }

private:
    // An entry point of the module the instance was loaded from (already loaded: this takes one
    // more reference to it, given back in the destructor).
    void* moduleEntry(const char* name)
    {
#if JUCE_WINDOWS
        const auto* pattern = "*.vst3";
#else
        const auto* pattern = "*.so";
#endif
        // The Windows test host is handed the module file inside the bundle, the Linux one the bundle.
        juce::File binary = HostTest::bundle();
        if (!binary.existsAsFile())
            for (const auto& f :
                 binary.getChildFile("Contents").findChildFiles(juce::File::findFiles, true, pattern))
                binary = f;
#if JUCE_WINDOWS
        module = LoadLibraryW(binary.getFullPathName().toWideCharPointer());
        if (module == nullptr)
            throw std::runtime_error("the plug-in's module is not loaded");
        return (void*) GetProcAddress((HMODULE) module, name);
#else
        module = dlopen(binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);
        if (module == nullptr)
            throw std::runtime_error("the plug-in's module is not loaded");
        return dlsym(module, name);
#endif
    }

    Steinberg::Vst::IComponent& component;
    void* module = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
};
