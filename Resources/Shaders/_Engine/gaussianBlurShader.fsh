#version 330 core
in vec2 TexCoord;
layout(location = 0) out vec4 FragColor;

uniform sampler2D image;
uniform int horizontal;

// The 9-tap Gaussian (0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216)
// folded into 5 taps: each outer tap reads two texels through linear filtering.
const float offset[3] = float[](0.0, 1.3846153846, 3.2307692308);
const float weight[3] = float[](0.2270270270, 0.3162162162, 0.0702702703);

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 step = horizontal == 1 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec3 result = texture(image, TexCoord).rgb * weight[0];
    for (int i = 1; i < 3; ++i) {
        result += texture(image, TexCoord + step * offset[i]).rgb * weight[i];
        result += texture(image, TexCoord - step * offset[i]).rgb * weight[i];
    }
    FragColor = vec4(result, 1.0);
}
