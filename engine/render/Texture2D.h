#pragma once
// A screen-space picture: gives the entity's UI quad its image and shows or
// hides it.

#include "render/QuadTexture.h"

namespace Vantric {

class Texture2D : public QuadTexture {
public:
    explicit Texture2D(bool editorVisible = true) : QuadTexture(editorVisible) {}

protected:
    const char* RenderLabel() const override { return "Texture2D Render"; }
    // "Scale to original aspect".
    void DrawOwnRows() override;
};

}  // namespace Vantric
