#pragma once
// The small pictures of the shop's list rows, drawn from each entry's own model: a weapon or a vehicle on a
// stand, a garment or hat close up on a second mannequin, a power on the whole mannequin. They are taken on a
// stage beside the preview room, one entry a frame, the first time the shop opens, into one shared sheet that
// is kept for as long as the world lasts. A row shows its icon until its picture is ready.

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/interface/shop/GameItem.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Camera;
class RenderTexture;
class SceneObject;
class Transform;
namespace Ui {
class Image;
}
} // namespace Engine

namespace Game {

class ShopPictures : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Camera> StageCamera; ///< left disabled: it draws only when a picture is taken
    Engine::Ref<Engine::SceneObject> Mannequin;
    Engine::Ref<Engine::Transform> Stand;
    int CellSize = 96;    ///< pixels along a picture's side
    float Margin = 1.12f; ///< how much room a picture leaves round its model
    Engine::Color Tint{1, 1, 1, 1};

    static ShopPictures* Instance();
    /// Puts the entry's picture on the image, if it has been taken; false while it has not.
    bool Paint(Engine::Ui::Image& image, const GameItem& item) const;
    bool Finished() const { return !queue.empty() && next >= queue.size() && !staged; }
    /// The part of the sheet that holds the entry's picture (min u, min v, max u, max v), if it was taken.
    std::optional<Engine::Vec4> UvOf(const GameItem& item) const;
    const std::shared_ptr<Engine::RenderTexture>& Sheet() const { return sheet; }

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnLateUpdate() override;
    void Begin();
    /// Sets the stage for the entry; false when it has nothing to show.
    bool Stage(GameItem& item);
    void ClearStage();
    void Dress(const std::vector<const GameItemSkin*>& skins);
    /// What the picture is framed on, from the staged models.
    Engine::Bounds Subject(const GameItem& item) const;
    void Take(const GameItem& item, int cell);
    /// Points the camera along `towardCamera` reversed, turned `roll` degrees about that axis, close enough
    /// that the box just fills the picture.
    void Aim(const Engine::Bounds& subject, Engine::Vec3 towardCamera, float roll);
    Engine::Vec4 CellRect(int cell) const; ///< x, y, width, height as fractions of the sheet

    std::vector<Engine::Ref<GameItem>> queue;
    size_t next = 0;
    Engine::Ref<GameItem> staged;
    int settling = 0;         ///< frames until the staged entry is drawn
    std::map<int, int> cells; ///< item ID to its place on the sheet
    int columns = 1;
    std::shared_ptr<Engine::RenderTexture> sheet;
    unsigned sheetGeneration = 0;
};

} // namespace Game
