#version 330 core
in vec2 TexCoord;
layout(location = 0) out vec4 FragColor;
layout(location = 1) out vec4 BrightColor;

uniform vec4 color;
uniform float emissiveIntensity;
uniform int sentEmissiveSampler;
uniform sampler2D texEmissive_0;

void main()
{
    vec3 emissive = sentEmissiveSampler == 1 ? texture(texEmissive_0, TexCoord).rgb * emissiveIntensity : vec3(0.0);
    FragColor = vec4(color.rgb + emissive, color.a);
    BrightColor = vec4(emissive, 1.0);
}
