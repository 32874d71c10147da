#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 5) in ivec4 aBoneIds;
layout(location = 6) in vec4 aBoneWeights;
layout(location = 7) in int aHighestInfluence;

const int MAX_BONES = 50;

uniform mat4 lightSpaceMatrix;
uniform mat4 model;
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
    // The light-space matrix arrives transposed: apply it to a row vector.
    gl_Position = (model * skin * vec4(aPos, 1.0)) * lightSpaceMatrix;
}
