#version 330 core
in vec2 TexCoord;
layout(location = 0) out vec4 FragColor;

uniform sampler2D screenTexture;
uniform sampler2D bloomBlurTexture;
uniform int inverse;
uniform int greyscale;
uniform int blur;

vec3 BoxBlur(vec2 uv)
{
    vec2 texel = 1.0 / vec2(textureSize(screenTexture, 0));
    vec3 sum = vec3(0.0);
    const float weights[3] = float[](1.0, 2.0, 1.0);
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            float w = weights[x + 1] * weights[y + 1];
            sum += w * texture(screenTexture, uv + vec2(x, y) * texel * 2.0).rgb;
        }
    }
    return sum / 16.0;
}

void main()
{
    vec3 color = blur == 1 ? BoxBlur(TexCoord) : texture(screenTexture, TexCoord).rgb;
    color += texture(bloomBlurTexture, TexCoord).rgb;
    color = clamp(color, 0.0, 1.0);
    if (greyscale == 1) {
        float luma = dot(color, vec3(0.2126, 0.7152, 0.0722));
        color = vec3(luma);
    }
    if (inverse == 1) {
        color = vec3(1.0) - color;
    }
    FragColor = vec4(color, 1.0);
}
