<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<arbdiag numfich=menu0004>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=960113>
</phrase>
</par>
</debut>
<result poslig=2 poscol=1>
<par>
<phrase code=960114>
</phrase>
</par>
</result>
</cel>
