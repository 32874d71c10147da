#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in vec3 aTangent;
layout(location = 4) in vec3 aBitangent;
layout(location = 5) in ivec4 aBoneIds;
layout(location = 6) in vec4 aBoneWeights;
layout(location = 7) in int aHighestInfluence;

out vec3 FragPos;
out vec3 Normal;
out vec2 TexCoord;
out vec4 FragPosLightSpace;

const int MAX_BONES = 50;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 lightSpaceMatrix;
uniform mat4 gBones[MAX_BONES];
uniform int partOfAnimatedModel;

mat4 Skin()
{
    mat4 skin = mat4(0.0);
    float total = 0.0;
    int last = clamp(aHighestInfluence, 0, 3);
    for (int i = 0; i <= last; ++i) {
        int bone = aBoneIds[i];
        if (bone >= 0 && bone < MAX_BONES) {
            skin += gBones[bone] * aBoneWeights[i];
            total += aBoneWeights[i];
        }
    }
    return total > 0.0 ? skin : mat4(1.0);
}

void main()
{
    mat4 skin = partOfAnimatedModel == 1 ? Skin() : mat4(1.0);
    vec4 world = model * skin * vec4(aPos, 1.0);
    FragPos = world.xyz;
    // The inverse transpose of the placement's 3 x 3 part: its cofactors
    // over its determinant.
    mat3 placement = mat3(model * skin);
    vec3 across = cross(placement[1], placement[2]);
    mat3 cofactors = mat3(across, cross(placement[2], placement[0]), cross(placement[0], placement[1]));
    Normal = cofactors * aNormal / dot(placement[0], across);
    TexCoord = aTexCoord;
    // The light-space matrix arrives transposed: apply it to a row vector.
    FragPosLightSpace = world * lightSpaceMatrix;
    gl_Position = projection * view * world;
}
