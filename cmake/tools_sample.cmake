# The sample game builder qwsample and its test.
