#version 330 core
// A plain copy of one texture: simple enough for the software rasterizer's
// fast path, where the effects shader costs several times more per pixel.
in vec2 TexCoord;
layout(location = 0) out vec4 FragColor;

uniform sampler2D image;

void main()
{
    FragColor = vec4(texture(image, TexCoord).rgb, 1.0);
}
