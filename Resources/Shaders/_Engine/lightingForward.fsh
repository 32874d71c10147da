#version 330 core
in vec3 FragPos;
in vec3 Normal;
in vec2 TexCoord;
in vec4 FragPosLightSpace;

layout(location = 0) out vec4 FragColor;
layout(location = 1) out vec4 BrightColor;

struct LightModel {
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    float overallLightIntensity;
};

struct Attenuation {
    float constant;
    float linear;
    float quadratic;
};

struct PointLight {
    vec3 position;
    LightModel model;
    Attenuation att;
};

const int MAX_POINT_LIGHTS = 32;

uniform PointLight pointLights[MAX_POINT_LIGHTS];
uniform int numPointLights;
uniform int numDirLights;
uniform int numSpotLights;
uniform vec3 viewPos;
uniform vec4 color;
uniform float emissiveIntensity;
uniform int sentEmissiveSampler;
uniform int sentSpecularSampler;
uniform int useShadow;

uniform sampler2D texDiffuse_0;
uniform sampler2D texSpecular_0;
uniform sampler2D texNormal_0;
uniform sampler2D texHeight_0;
uniform sampler2D texEmissive_0;
uniform sampler2DShadow shadowMap;
uniform sampler2DShadow movingShadowMap;
uniform int useMovingShadow;

float ShadowFactor(vec3 normal, vec3 lightDir)
{
    vec3 coords = FragPosLightSpace.xyz / FragPosLightSpace.w * 0.5 + 0.5;
    if (coords.z > 1.0 || coords.x < 0.0 || coords.x > 1.0 || coords.y < 0.0 || coords.y > 1.0) {
        return 0.0;
    }
    float bias = max(0.004 * (1.0 - dot(normal, lightDir)), 0.0008);
    // The compare sampler filters linearly: one tap weighs the 2 x 2 texels around it.
    vec3 reference = vec3(coords.xy, coords.z - bias);
    float lit = texture(shadowMap, reference);
    if (useMovingShadow == 1) {
        lit = min(lit, texture(movingShadowMap, reference));
    }
    return 1.0 - lit;
}

void main()
{
    vec4 base = texture(texDiffuse_0, TexCoord) * color;
    if (base.a <= 0.001) {
        discard;
    }
    vec3 normal = normalize(Normal);
    // Without a specular map the mask is 0: no sample, no highlight.
    float specularMask = sentSpecularSampler == 1 ? texture(texSpecular_0, TexCoord).r : 0.0;

    vec3 viewDir = specularMask > 0.0 ? normalize(viewPos - FragPos) : vec3(0.0);
    vec3 lit = vec3(0.0);
    int count = min(numPointLights, MAX_POINT_LIGHTS);
    // The shadow light is the first point light; its shadow is looked up once.
    float shadow = 0.0;
    if (useShadow == 1 && count > 0) {
        shadow = ShadowFactor(normal, normalize(pointLights[0].position - FragPos));
    }
    for (int i = 0; i < count; ++i) {
        PointLight light = pointLights[i];
        vec3 toLight = light.position - FragPos;
        float dist = length(toLight);
        vec3 lightDir = toLight / max(dist, 1e-5);
        float diffuse = max(dot(normal, lightDir), 0.0);
        float specular = 0.0;
        if (specularMask > 0.0) {
            vec3 halfway = normalize(lightDir + viewDir);
            // The 32nd power by five squarings.
            specular = max(dot(normal, halfway), 0.0);
            specular *= specular;
            specular *= specular;
            specular *= specular;
            specular *= specular;
            specular *= specular;
        }
        float att = 1.0 / max(light.att.constant + light.att.linear * dist + light.att.quadratic * dist * dist, 1e-4);
        vec3 ambient = light.model.ambient * base.rgb;
        vec3 direct = (light.model.diffuse * diffuse * base.rgb + light.model.specular * specular * specularMask);
        float unshadowed = i == 0 ? 1.0 - shadow : 1.0;
        lit += light.model.overallLightIntensity * att * (ambient + unshadowed * direct);
    }
    if (count == 0) {
        // No lights: show the material flat rather than black.
        lit = base.rgb;
    }

    vec3 emissive = vec3(0.0);
    if (sentEmissiveSampler == 1) {
        emissive = texture(texEmissive_0, TexCoord).rgb * emissiveIntensity;
    }
    FragColor = vec4(lit + emissive, base.a);
    BrightColor = vec4(emissive, 1.0);
}
