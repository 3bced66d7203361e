# Builds GoogleTest from /usr/src/googletest for the cross build.
