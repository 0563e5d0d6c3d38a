// Vorlet — the component base.
// SPDX-License-Identifier: MIT
#include "crypto/component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : m_owner(owner)
{
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent()
{
    // Destroy the owned components, newest first; each one unlinks itself.
    while (!m_components.empty())
        delete m_components.back();
    if (m_owner) {
        auto& siblings = m_owner->m_components;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}
