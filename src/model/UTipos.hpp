#pragma once
// Species catalogue, problem data, trace files and the failure types shared by every module.

#include "model/catalogue.hpp"
#include "model/errors.hpp"
#include "model/one_based.hpp"
#include "model/problem_state.hpp"
#include "model/text_encoding.hpp"
#include "model/text_format.hpp"
#include "model/trace_log.hpp"
