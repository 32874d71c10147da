#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;

out vec2 TexCoord;
flat out vec4 QuadColor;

// UI quads arrive placed in centred window units: x and y from -0.5 to 0.5
// span the client area, so the hover test and the picture agree exactly.
void main()
{
    // Images are stored top row first.
    TexCoord = vec2(aTexCoord.x, 1.0 - aTexCoord.y);
    QuadColor = aColor;
    gl_Position = vec4(aPos * 2.0, 0.0, 1.0);
}
