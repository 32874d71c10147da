#pragma once
// The "Assets" window: a folder tree of the resource folder and the items of
// the chosen folder, folders first, as thumbnails or as a list. Double-click
// enters a folder or opens a scene file.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantric {

struct Texture;

class AssetBrowser {
public:
    static constexpr float thumbnailPixels = 96.0f;

    struct Item {
        std::filesystem::path path;
        bool folder = false;
        std::shared_ptr<Texture> picture;
    };

    // `openScene` is called with the path of a double-clicked ".json" file.
    AssetBrowser(std::filesystem::path root, std::function<void(const std::string&)> openScene);

    void Draw(bool doubleClicked);
    // Lists a folder: folders first, then files, each sorted by name.
    void List(const std::filesystem::path& folder);
    void Back();
    // Acts as a double-click on the item.
    void Activate(const Item& item);

    std::filesystem::path root;
    std::filesystem::path current;
    std::vector<Item> items;
    bool showThumbnails = false;
    float thumbnailScale = 1.0f;

private:
    std::shared_ptr<Texture> PictureFor(const std::filesystem::path& path, bool folder);
    std::shared_ptr<Texture> Load(const std::string& path);
    void DrawFolderTree(const std::filesystem::path& folder);
    void DrawItems(bool doubleClicked);

    std::function<void(const std::string&)> openScene;
    std::unordered_map<std::string, std::shared_ptr<Texture>> icons;
    std::shared_ptr<Texture> white;
};

}  // namespace Vantric
