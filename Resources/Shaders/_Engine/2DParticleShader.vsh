#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aTexCoord;
// One instance per particle.
layout(location = 3) in vec3 particleCenter;
layout(location = 4) in vec2 particleScale;
layout(location = 5) in vec4 particleColor;

out vec2 TexCoord;
flat out vec4 ParticleColor;

uniform mat4 view;
uniform mat4 projection;

void main()
{
    // Billboard: the quad spans the camera's right and up directions.
    vec3 right = vec3(view[0][0], view[1][0], view[2][0]);
    vec3 up = vec3(view[0][1], view[1][1], view[2][1]);
    vec3 world = particleCenter + right * aPos.x * particleScale.x + up * aPos.y * particleScale.y;
    // Images are stored top row first.
    TexCoord = vec2(aTexCoord.x, 1.0 - aTexCoord.y);
    ParticleColor = particleColor;
    gl_Position = projection * view * vec4(world, 1.0);
}
