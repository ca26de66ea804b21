#pragma once
// Menu files built with the project's writer, for the menu tests: loaded
// from bytes as the resource manager would, or from a private data
// directory through the resource manager with the menu and animation types.
// Without a renderer the menus hold no materials and their text has no font.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "authoring/MenuFileWriter.h"
#include "authoring/PackageTocWriter.h"
#include "engine/anim/AnimResource.h"
#include "engine/core/Str.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "tests/support/BytePatch.h"
#include "tests/support/FatalChild.h"
#include "tests/support/TempDir.h"

inline std::string MenuBytes(const MenuFileDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildMenuFile(def, &bytes, &error)) << error;
    return bytes;
}

// Loads the bytes as the resource name, with the resource on the owner
// stack. The bytes must outlive the resource.
inline MenuResource* LoadMenuBytes(const std::string& bytes, const char* name = "Test.qzmenu") {
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* record = database.AllocRecord(name);
    MenuResource* menu = new MenuResource(MakeResourceId(kMenuResourceType, database.GetIndex(record)));
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    owners.Append(menu->id);
    menu->Load(data);
    owners.RemoveIndex(owners.Num() - 1);
    data->Release();
    return menu;
}

// A fresh resource database for each test.
class MenuTest : public testing::Test {
protected:
    void SetUp() override { ResourceManager::GetDatabase().Init(64); }
    void TearDown() override { ResourceManager::GetDatabase().Clear(); }
};

// Runs body in a child with a fresh database; it must end in a fatal error
// whose text holds message.
inline void ExpectMenuFatal(const std::function<void()>& body, const std::string& message) {
    ExpectFatalRun(
        [&] {
            ResourceManager::GetDatabase().Init(64);
            body();
        },
        message);
}

inline MenuWidgetDef WidgetOf(int type, const std::string& name, int parent) {
    MenuWidgetDef widget;
    widget.type = type;
    widget.name = name;
    widget.parent = parent;
    return widget;
}

// A constant curve of value over frames 0 to length.
inline AnimCurveDef LineCurve(float from, float to, int32_t length) {
    AnimCurveDef curve;
    curve.type = 2;
    curve.endFrame = length;
    curve.keys = {{0, from}, {length, to}};
    if (length == 0) curve.keys = {{0, from}};
    return curve;
}

// The resource manager on a private data directory holding the menu files
// (name relative to the directory, def), with the menu and animation types
// registered through the menu system's start.
class MenuDataDir {
public:
    explicit MenuDataDir(const std::vector<std::pair<std::string, MenuFileDef>>& files) {
        std::string dir = temp.Join("data");
        for (const auto& file : files) temp.WriteFile("data/" + file.first, MenuBytes(file.second));
        std::string error;
        EXPECT_TRUE(WritePackageToc(dir, &error)) << error;
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
        ResourceManager::Init(config);
        AnimResource::RegisterType();
        InitMenuSystem();
    }
    ~MenuDataDir() {
        Pump();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        CancelFileRequests();
        ResourceManager::Shutdown();
    }

    // Loads path and pumps the file queue until it is loaded.
    MenuResource* LoadAndWait(const char* path) {
        MenuResource* menu = MenuResource::Load(path);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (menu->loaded == 0 && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
        EXPECT_EQ(menu->loaded, 1) << path;
        return menu;
    }
    // Pumps the file queue until nothing loads.
    void Pump() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
    }

    TempDir temp;
};

// A menu built from the def's bytes; the resource is released at once, as
// screens may do.
class BuiltMenu {
public:
    explicit BuiltMenu(const MenuFileDef& def, const char* name = "Test.qzmenu") : bytes(MenuBytes(def)) {
        MenuResource* resource = LoadMenuBytes(bytes, name);
        menu = new Menu(resource);
        resource->Release();
    }
    ~BuiltMenu() { delete menu; }
    BuiltMenu(const BuiltMenu&) = delete;
    BuiltMenu& operator=(const BuiltMenu&) = delete;
    Menu* operator->() const { return menu; }

    std::string bytes;
    Menu* menu;
};

// Records each drawing and update of the widgets of this class by name.
class RecordingWidget : public Widget {
public:
    RecordingWidget(Menu* menu_, Widget* parent_, const char* name_, std::vector<std::string>* log_)
        : Widget(menu_, parent_), log(log_) {
        SetName(name_);
    }
    int GetType() const override { return kWidgetCustom; }
    void Draw(const Matrix4& world, const float rect[4]) override {
        lastWorld = world;
        for (int i = 0; i < 4; ++i) lastRect[i] = rect[i];
        if (log != nullptr) log->push_back(name);
    }
    void Update(float dt) override {
        if (log != nullptr) log->push_back(std::string("update ") + name);
        Widget::Update(dt);
    }

    std::vector<std::string>* log;
    Matrix4 lastWorld;
    float lastRect[4] = {0, 0, 0, 0};
};
