#pragma once
// The radio credits: while the panel shows, one row per station with a logo, followed by a row per track.

#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"

#include <string>

namespace Game {

class MusicList;

class CreditsManager : public Engine::Component {
public:
    Engine::Ref<MusicList> m_StationList;
    Engine::Ref<Engine::Transform> m_Content;
    Engine::Ref<Engine::SceneObject> m_StationViewObject; ///< row templates with a BonusInfoPrimitive
    Engine::Ref<Engine::SceneObject> m_TrackViewObject;

    static void Describe(Engine::Fields& fields);

private:
    void OnEnable() override;
    void OnDisable() override;
    void ClearRows();
    void AddRow(Engine::SceneObject& row, const std::string& label, const Engine::IconCode* icon);
};

} // namespace Game
