#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tl {

class GameObject;

// Stored templates: named functions that build an object (with its children and components)
// under a parent. Instantiate builds a fresh copy and wakes its components once it is whole.
class Templates {
public:
    using Builder = std::function<GameObject*(GameObject* parent)>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();

    // nullptr (with a log line) when no template has that name.
    static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
    static GameObject* Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                                   GameObject* parent = nullptr);
};

}  // namespace tl
