/*
 * Builds small physics scenes and records the trigger callbacks they raise. MakeBox and MakeRacer
 * put an object into a world and, when given a Contacts log, attach a ContactListener that writes
 * to it. A listener holds a plain pointer to its log, so the log has to outlive the objects that
 * report to it.
 */
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

// Writes every trigger callback it hears as "<listener> enter <other>" / "... exit ...".
struct Contacts {
    std::vector<std::string> lines;
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
};

class ContactListener : public engine::Behaviour<ContactListener> {
public:
    Contacts* log = nullptr;
    bool destroyed = false;
    int callsAfterDestroy = 0;
    bool disableOwnColliderOnEnter = false;

    void OnTriggerEnter(engine::Collider& other) override { Note("enter", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("exit", other); }
    void OnDestroy() override { destroyed = true; }

private:
    void Note(const char* what, engine::Collider& other) {
        if (destroyed) ++callsAfterDestroy;
        // The line is built from the objects' current names, so a test that counts lines needs
        // distinct names, and a renamed copy reports under its new one.
        if (log != nullptr) log->lines.push_back(Name() + " " + what + " " + other.Name());
        // Comes after the logging, so the enter is on record before switching the collider off can
        // raise further callbacks.
        if (disableOwnColliderOnEnter && std::string(what) == "enter")
            if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    }
};

inline engine::Object* MakeBox(engine::World& w, const std::string& name, glm::vec3 pos, glm::vec3 size,
                               bool trigger, Contacts* log = nullptr) {
    engine::Object* o = w.CreateObject(name);
    o->transform()->SetPosition(pos);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    if (log != nullptr) o->AddComponent<ContactListener>()->log = log;
    return o;
}

// A racer: a kinematic body with a capsule, as the characters are built.
inline engine::Object* MakeRacer(engine::World& w, const std::string& name, glm::vec3 pos, Contacts* log) {
    engine::Object* o = w.CreateObject(name);
    o->transform()->SetPosition(pos);
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    auto* cap = o->AddComponent<engine::CapsuleCollider>();
    cap->radius = 0.4f;
    cap->height = 1.8f;
    // Half the height, which puts the lower end of the upright capsule at the object's own
    // position: 0.9 - 1.8 / 2 = 0.
    cap->center = {0, 0.9f, 0};
    if (log != nullptr) o->AddComponent<ContactListener>()->log = log;
    return o;
}

constexpr float kFrame = 0.02f; // one physics step per frame

} // namespace physics_test
