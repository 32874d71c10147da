#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aTexCoord;

out vec2 TexCoord;

uniform mat4 view;
uniform mat4 projection;
uniform vec3 particleCenter;
uniform vec3 particleScale;

void main()
{
    // Billboard: the quad spans the camera's right and up directions.
    vec3 right = vec3(view[0][0], view[1][0], view[2][0]);
    vec3 up = vec3(view[0][1], view[1][1], view[2][1]);
    vec3 world = particleCenter + right * aPos.x * particleScale.x + up * aPos.y * particleScale.y;
    // Images are stored top row first.
    TexCoord = vec2(aTexCoord.x, 1.0 - aTexCoord.y);
    gl_Position = projection * view * vec4(world, 1.0);
}
