<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<arbdiag numfich=menu0002>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=950016>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=2 destc=2>
<par>
<phrase code=950017>
</phrase>
</par>
</act>
<act poslig=2 poscol=2 destl=3 destc=1>
<vide>
</vide>
</act>
<result poslig=3 poscol=1>
<par>
<phrase code=950018>
</phrase>
</par>
</result>
</cel>
