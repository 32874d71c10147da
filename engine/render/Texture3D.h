#pragma once
// A world-space picture: gives the entity's scene quad its image, its alpha,
// and shows or hides it.

#include "render/QuadTexture.h"

namespace Vantric {

class Texture3D : public QuadTexture {
public:
    explicit Texture3D(bool editorVisible = true) : QuadTexture(editorVisible) {}

protected:
    void ReadAlpha(const rapidjson::Value& value) override;
    void WriteAlpha(JSONWriter::Writer& writer) override;
    const char* RenderLabel() const override { return "Texture3D Render"; }
    // "Alpha" of the quad.
    void DrawOwnRows() override;
};

}  // namespace Vantric
