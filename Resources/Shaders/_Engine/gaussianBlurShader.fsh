#version 330 core
in vec2 TexCoord;
layout(location = 0) out vec4 FragColor;

uniform sampler2D image;
uniform int horizontal;

const float weight[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 step = horizontal == 1 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec3 result = texture(image, TexCoord).rgb * weight[0];
    for (int i = 1; i < 5; ++i) {
        result += texture(image, TexCoord + step * float(i)).rgb * weight[i];
        result += texture(image, TexCoord - step * float(i)).rgb * weight[i];
    }
    FragColor = vec4(result, 1.0);
}
