#pragma once

#include <QString>
#include <cstdint>

// Message texts of the dial-up service's error codes.
namespace DialUpMessages {

// Empty for 0; a general text naming the number for codes without a text of their own.
QString text(std::int32_t code);

} // namespace DialUpMessages
