#pragma once
// `stadium --describe-components`: the reference of every type a scene file, a template or a
// settings record may name, as Markdown, from the type table (docs/components.md).
#include <string>

std::string DescribeComponents();
