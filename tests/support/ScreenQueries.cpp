/*
 * Reads and drives the loaded scene through the engine's singletons. Shown, TextOf, Picture and
 * Press resolve their entity with Find and then look at its components. LoadScene and Press change
 * engine state and run harness passes so that it takes effect before they return.
 */
#include "ScreenQueries.h"

#include <gtest/gtest.h>

#include "core/ResourceManager.h"
#include "render/FtFont.h"
#include "render/Texture2D.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "ui/Button.h"
#include "ui/UIManager.h"

namespace Vantric::Testing {

std::shared_ptr<Entity> Find(const std::string& name)
{
    auto entity = SceneManager::GetInstance()->FindEntity(name);
    // EXPECT records the failure but doesn't stop the test, so null still reaches the caller.
    EXPECT_NE(entity, nullptr) << name;
    return entity;
}

bool Shown(const std::string& name)
{
    const auto entity = Find(name);
    if (entity == nullptr) {
        return false;
    }
    // The button is asked first, so an entity with both a button and a picture counts as hidden
    // when the button is drawn but not interactable.
    if (const Button* button = entity->GetComponent<Button>()) {
        return button->render && button->interactable;
    }
    if (const Texture2D* picture = entity->GetComponent<Texture2D>()) {
        return picture->render;
    }
    return entity->GetComponent<FtFont>()->render;
}

std::string TextOf(const std::string& name) { return Find(name)->GetComponent<FtFont>()->text; }

std::string Picture(const std::string& name) { return Find(name)->GetComponent<Texture2D>()->fileName; }

bool Paused() { return ScriptsHandler::GetInstance()->paused; }

void LoadScene(EngineHarness& harness, const std::string& scene)
{
    const std::string path = ResourceManager::GetFolder(ResourceFolder::Levels) + scene;
    ScriptsHandler::GetInstance()->pendingScene = path;
    for (int i = 0; i < 4; ++i) {
        harness.Pass(50);
    }
    ASSERT_EQ(SceneManager::GetInstance()->scenePath, path);
}

void Press(EngineHarness& harness, const std::string& name)
{
    auto entity = Find(name);
    // The event is raised directly below, so the disabled state is checked here; a failed
    // assertion leaves Press before anything is invoked.
    ASSERT_TRUE(entity->GetComponent<Button>()->interactable) << name << " is disabled";
    UIManager::GetInstance()->ButtonPressed.Invoke(entity);
    harness.Pass(50);
}

}  // namespace Vantric::Testing
