#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aTexCoord;

out vec2 TexCoord;

uniform mat4 model;

// UI quads are placed in centred window units: x and y from -0.5 to 0.5
// span the client area, so the hover test and the picture agree exactly.
// All UI quads share one depth; later ones draw over earlier ones.
void main()
{
    vec4 world = model * vec4(aPos, 1.0);
    // Images are stored top row first.
    TexCoord = vec2(aTexCoord.x, 1.0 - aTexCoord.y);
    gl_Position = vec4(world.xy * 2.0, 0.0, 1.0);
}
