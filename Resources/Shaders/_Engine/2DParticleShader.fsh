#version 330 core
in vec2 TexCoord;
flat in vec4 ParticleColor;
layout(location = 0) out vec4 FragColor;
layout(location = 1) out vec4 BrightColor;

uniform sampler2D image;

void main()
{
    vec4 texel = texture(image, TexCoord) * ParticleColor;
    if (texel.a <= 0.001) {
        discard;
    }
    FragColor = texel;
    BrightColor = vec4(texel.rgb * texel.a, texel.a);
}
