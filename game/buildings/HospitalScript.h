#pragma once
// The meter over a hospital: shown while the hospital has workers; the
// healed Frulet fills it with its heal progress.

#include <memory>

#include "script/Script.h"

namespace Vantric {
class Entity;
}

class HospitalScript : public Vantric::Script {
public:
    // Builds the meter entity (a Transform and a Meter3D).
    HospitalScript();

    void Init() override;
    void Update() override;

    // Bar width = progress / maximum of the full width, left-aligned; the
    // background shows the infection stage.
    void SetProgress(float progress, float maximum, int stage);

    std::shared_ptr<Vantric::Entity> meter;
    bool shown = false;

private:
    void Show(bool show);
    static constexpr float fullWidth = 0.4825f;
    float barLeft = 0.0f;
};
