# Warning flags for our own targets; third-party headers come in as SYSTEM.
function(vek_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Werror)
endfunction()
