// Vorlet — the component base: a named object with an owner that destroys it.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

/**
 * A named component with an optional owner.
 *
 * A component created with an owner is destroyed by that owner, so it must
 * live on the heap; a component created with a null owner (the usual case
 * for members and locals) is destroyed like any other object. A component
 * that is destroyed first removes itself from its owner's list.
 */
class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return m_owner; }
    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int ComponentCount() const { return static_cast<int>(m_components.size()); }

private:
    TComponent* m_owner;
    std::string m_name;
    std::vector<TComponent*> m_components;
};
